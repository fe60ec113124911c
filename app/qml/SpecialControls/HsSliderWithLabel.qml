// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import "../SimpleControls"
import "../Singletons"

// A titled slider showing its value and unit; its user sets from, to and value through `slider`.
Item {
    id: root

    property string text: ""
    property string unit: ""
    property alias slider: slider

    width: parent ? parent.width : 0
    height: 50

    HsLabel {
        text: root.text + ":"
        font.pixelSize: HsStyle.smallFontSize
    }

    // Room for a value of three digits, so that the value and its unit stay inside the card
    // whatever the value and the language, and the tracks of a page line up and stay in place as
    // the values change.
    TextMetrics {
        id: widestValue
        font.pixelSize: HsStyle.mediumFontSize
        font.weight: Font.DemiBold
        text: "000 "
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -10

        HsSlider {
            id: slider
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(390, root.width - 20 - valueLabel.width - unitLabel.width))
            from: 0
            to: 10
            stepSize: 1
            snapMode: Slider.SnapAlways
            Accessible.name: root.text
        }

        HsHSpacer {
            width: HsStyle.spacing
        }

        HsLabel {
            id: valueLabel
            anchors.verticalCenter: parent.verticalCenter
            width: Math.ceil(widestValue.advanceWidth)
            horizontalAlignment: Text.AlignRight
            text: Math.round(slider.value) + " "
            font.pixelSize: HsStyle.mediumFontSize
            demiBold: true
        }

        // A column of its own, the same for every unit, for the same reason.
        HsLabel {
            id: unitLabel
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            elide: Text.ElideRight
            text: root.unit
            font.pixelSize: HsStyle.mediumFontSize
        }
    }
}
