// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../Singletons"

Slider {
    id: control

    Material.accent: HsStyle.sliderAccent
    Material.foreground: HsStyle.sliderForeground

    handle: HsSliderHandle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        value: control.value
        handleHasFocus: control.visualFocus
        handlePressed: control.pressed
        handleHovered: control.hovered
    }

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 200
        implicitHeight: 48
        width: control.availableWidth
        height: 4
        color: control.enabled ? HsStyle.withAlpha(control.Material.accentColor, 0.33)
                               : control.Material.sliderDisabledColor

        Rectangle {
            width: control.position * parent.width
            height: parent.height
            color: control.enabled ? control.Material.accentColor : control.Material.sliderDisabledColor
        }
    }
}
