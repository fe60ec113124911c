// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Material.impl
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// An entry of the settings menu: icon and text over a ripple, with a focus frame.
Item {
    id: root

    property bool highlighted: false
    property int radius: 4
    property string iconName
    property string text

    signal clicked()

    width: 200
    height: 48
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.focusable: true
    Accessible.onPressAction: root.clicked()

    Ripple {
        anchors.fill: parent
        clipRadius: root.radius
        anchor: root
        pressed: mouseArea.pressed
        active: root.highlighted || root.activeFocus || mouseArea.containsMouse
        color: root.highlighted ? HsStyle.menuButtonPressed
                                : root.activeFocus ? HsStyle.menuButtonFocus : HsStyle.menuButtonHover
    }

    Row {
        x: 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: HsStyle.spacing075

        HsIcon {
            objectName: "icon"
            anchors.verticalCenter: parent.verticalCenter
            size: 30
            source: HsUtils.iconPath(root.highlighted ? root.iconName : root.iconName + "_dis", HsStyle.nightMode)
        }

        HsLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: HsStyle.mediumFontSize
            font.capitalization: Font.MixedCase
        }
    }

    HsFocusFrame {
        radius: root.radius
        visible: root.activeFocus
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            root.clicked()
            // Taking focus and dropping it at once ends editing elsewhere in the window.
            root.forceActiveFocus()
            root.focus = false
        }
    }

    // From the keyboard the entry keeps the focus, so that Tab goes on into the page.
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
}
