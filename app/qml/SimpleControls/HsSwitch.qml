// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import "../Singletons"

Switch {
    id: control

    Material.accent: HsStyle.sliderAccent
    Material.foreground: HsStyle.sliderForeground

    indicator: Item {
        x: control.text ? control.leftPadding : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 38
        implicitHeight: 32

        Rectangle {
            width: parent.width
            height: 14
            radius: height / 2
            y: (parent.height - height) / 2
            color: control.enabled ? HsStyle.switchTrack : control.Material.switchDisabledTrackColor
        }

        // Around the track and the knob.
        HsFocusFrame {
            anchors.fill: undefined
            x: -4
            y: (parent.height - height) / 2
            width: parent.width + 8
            height: 20 + 8
            radius: height / 2
            visible: control.visualFocus
        }

        // The knob, with its ripple centred on it.
        Item {
            x: Math.max(0, Math.min(parent.width - width, control.visualPosition * parent.width - width / 2))
            y: (parent.height - height) / 2
            width: 20
            height: 20

            Behavior on x {
                enabled: !control.pressed
                SmoothedAnimation { duration: 300 }
            }

            BorderImage {
                anchors.fill: parent
                anchors.leftMargin: -3
                anchors.topMargin: -3
                anchors.rightMargin: -5
                anchors.bottomMargin: -5
                source: "qrc:/icons/ShadowItems/Knob.png"
                border { left: 14; right: 16; top: 14; bottom: 16 }
                horizontalTileMode: BorderImage.Repeat
                verticalTileMode: BorderImage.Repeat
            }

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: !control.enabled ? control.Material.switchDisabledTrackColor
                                        : control.checked ? control.Material.accentColor : HsStyle.switchOff
            }

            Ripple {
                x: (parent.width - width) / 2
                y: (parent.height - height) / 2
                width: 28
                height: 28
                pressed: control.pressed
                active: control.enabled && (control.down || control.visualFocus || control.hovered)
                opacity: control.pressed ? 1 : control.visualFocus ? 0.75 : 0.5
                color: control.checked ? HsStyle.switchHover : HsStyle.switchDisableHover
            }
        }
    }
}
