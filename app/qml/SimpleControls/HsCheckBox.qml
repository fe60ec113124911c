// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import CorvantisHushwell
import "../Singletons"

CheckBox {
    id: control

    spacing: HsStyle.spacing075
    font.pixelSize: HsStyle.smallFontSize
    Material.accent: HsStyle.accent

    indicator: Rectangle {
        readonly property bool filled: control.checkState !== Qt.Unchecked

        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 2
        color: "transparent"
        border.width: filled ? width / 2 : 2
        border.color: filled ? control.Material.accentColor : HsStyle.gray

        Behavior on border.width {
            NumberAnimation { duration: 100; easing.type: Easing.OutCubic }
        }
        Behavior on border.color {
            ColorAnimation { duration: 100; easing.type: Easing.OutCubic }
        }

        HsIcon {
            anchors.centerIn: parent
            size: 24
            source: HsUtils.iconPath("Check_box", HsStyle.nightMode)
            scale: control.checkState === Qt.Checked ? 1 : 0
            Behavior on scale { NumberAnimation { duration: 100 } }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 3
            color: HsStyle.buttonForeground
            scale: control.checkState === Qt.PartiallyChecked ? 1 : 0
            Behavior on scale { NumberAnimation { duration: 100 } }
        }

        Ripple {
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            width: 28
            height: 28
            z: -1
            anchor: control
            pressed: control.pressed
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            opacity: control.pressed ? 1 : control.visualFocus ? 0.75 : 0.5
            color: control.checked ? control.Material.highlightedRippleColor : control.Material.rippleColor
        }

        HsFocusFrame {
            margin: 3
            radius: 4
            visible: control.visualFocus
        }

        // Every change of state shrinks the box by two pixels and back.
        states: [
            State { name: "checked"; when: control.checkState === Qt.Checked },
            State { name: "partiallychecked"; when: control.checkState === Qt.PartiallyChecked }
        ]
        transitions: Transition {
            SequentialAnimation {
                NumberAnimation {
                    target: control.indicator
                    property: "scale"
                    to: 1 - 2 / control.indicator.width
                    duration: 120
                }
                NumberAnimation { target: control.indicator; property: "scale"; to: 1; duration: 120 }
            }
        }
    }

    contentItem: HsLabel {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        opacity: control.enabled ? 1 : 0.3
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
