// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// A circular button with a 42 x 42 icon of the theme (`iconName`, as HsUtils.iconPath takes it)
// and no text.
HsButton {
    id: control

    property string iconName

    height: HsStyle.largeButtonHeight
    width: height

    shadowBorder.source: "qrc:/icons/ShadowItems/Button92.png"
    shadowBorder.anchors.leftMargin: -12
    shadowBorder.anchors.topMargin: -12
    shadowBorder.anchors.rightMargin: -17
    shadowBorder.anchors.bottomMargin: -17
    shadowBorder.border.left: 57
    shadowBorder.border.right: 62
    shadowBorder.border.top: 57
    shadowBorder.border.bottom: 62

    contentItem: Item {
        HsIcon {
            anchors.centerIn: parent
            size: 42
            source: HsUtils.iconPath(control.iconName, HsStyle.nightMode)
        }
    }
}
