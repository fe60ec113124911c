// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// The handle of HsSlider: a disc that grows while pressed, with a ripple.
Item {
    id: root

    property real value: 0
    property bool handleHasFocus: false
    property bool handlePressed: false
    property bool handleHovered: false
    readonly property Item control: parent

    implicitWidth: 13
    implicitHeight: 13

    Rectangle {
        width: parent.width
        height: parent.height
        radius: width / 2
        scale: root.handlePressed ? 1.5 : 1
        color: root.control && !root.control.enabled ? Material.sliderDisabledColor : Material.accentColor

        Behavior on scale {
            NumberAnimation { duration: 250 }
        }
    }

    HsFocusFrame {
        margin: 5
        radius: width / 2
        visible: root.handleHasFocus
    }

    Ripple {
        x: (parent.width - width) / 2
        y: (parent.height - height) / 2
        width: 22
        height: 22
        pressed: root.handlePressed
        active: root.handlePressed || root.handleHasFocus || root.handleHovered
        opacity: root.handlePressed ? 1 : root.handleHasFocus ? 0.75 : 0.5
        color: Material.highlightedRippleColor
    }
}
