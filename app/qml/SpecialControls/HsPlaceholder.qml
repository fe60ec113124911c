// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// What a page shows in place of an empty list or a missing connection: a picture of the theme
// (`iconName`, as HsUtils.iconPath takes it), a title and, when given, a text and a button. The
// title is large and demi-bold unless the page sets otherwise.
Column {
    id: root

    property string iconName
    property int iconSize: 180
    // The blank below the picture.
    property int iconSpacing: HsStyle.spacing050
    property alias title: titleLabel.text
    property int titleSize: HsStyle.largeFontSize
    property bool titleDemiBold: true
    // Plain text, or markup when `textMarkup` is set; none when empty.
    property alias text: textLabel.text
    property alias textMarkup: textLabel.markup
    // The button is shown when it has a text.
    property alias buttonText: button.text
    // The blank above the button.
    property int buttonSpacing: HsStyle.spacing050
    // For pages and tests that name or size them.
    readonly property alias titleLabel: titleLabel
    readonly property alias textLabel: textLabel
    readonly property alias button: button

    signal buttonClicked()

    HsIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        size: root.iconSize
        source: HsUtils.iconPath(root.iconName, HsStyle.nightMode)
    }

    HsVSpacer { height: root.iconSpacing }

    HsLabel {
        id: titleLabel
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: root.titleSize
        demiBold: root.titleDemiBold
    }

    HsVSpacer {
        height: HsStyle.spacing075
        visible: textLabel.visible
    }

    HsRichLabel {
        id: textLabel
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        opacity: HsStyle.secondaryTextOpacity
        lineHeight: 1.4
        markup: false
        visible: text !== ""
    }

    HsVSpacer {
        height: root.buttonSpacing
        visible: button.visible
    }

    HsButton {
        id: button
        anchors.horizontalCenter: parent.horizontalCenter
        visible: text !== ""
        onClicked: root.buttonClicked()
    }
}
