// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Material.impl

// A drop shadow for layer.effect: the source drawn over three box shadows whose offset, blur
// and spread come from the level table below. It is a shader effect, which the software
// renderer does not draw: enable the layer with
// `layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software`, so that the item itself still shows.
Item {
    id: effect

    property variant source
    property int elevation: 0
    property bool fullWidth: false
    property bool fullHeight: false

    readonly property Item sourceItem: source ? source.sourceItem : null

    // offset, blur, spread of the three shadows for each level 0 to 24.
    readonly property var levels: [
        [[0, 0, 0], [0, 0, 0], [0, 0, 0]],
        [[1, 0, 0], [1, 1, 0], [1, 1, 0]],
        [[1, 0, 0], [2, 1, 1], [1, 1, 1]],
        [[1, 0, 1], [3, 1, 1], [2, 2, 1]],
        [[1, 0, 1], [4, 1, 2], [2, 2, 2]],
        [[2, 1, 1], [3, 2, 2], [4, 2, 2]],
        [[3, 2, 0], [1, 2, 2], [6, 2, 2]],
        [[3, 3, 0], [2, 4, 2], [7, 3, 2]],
        [[4, 4, 0], [2, 5, 2], [8, 3, 2]],
        [[4, 5, 0], [3, 6, 2], [9, 4, 2]],
        [[5, 6, 0], [3, 7, 2], [10, 4, 2]],
        [[5, 6, 0], [4, 8, 2], [11, 5, 2]],
        [[6, 7, 0], [4, 10, 2], [12, 5, 1]],
        [[6, 8, 0], [5, 11, 2], [13, 6, 1]],
        [[7, 9, 0], [5, 12, 2], [14, 6, 1]],
        [[7, 9, 1], [6, 13, 2], [15, 7, 1]],
        [[8, 10, 1], [6, 14, 2], [16, 7, 1]],
        [[8, 11, 1], [6, 15, 2], [17, 8, 1]],
        [[9, 12, 1], [7, 17, 2], [18, 8, 1]],
        [[9, 12, 1], [7, 18, 2], [19, 9, 1]],
        [[10, 13, 1], [8, 19, 2], [20, 10, 1]],
        [[10, 14, 1], [8, 20, 2], [21, 10, 0]],
        [[10, 15, 1], [8, 21, 2], [22, 11, 0]],
        [[11, 15, 1], [9, 23, 2], [23, 11, 0]],
        [[11, 16, 1], [9, 24, 2], [24, 12, 0]]
    ]
    readonly property var level: levels[Math.max(0, Math.min(elevation, levels.length - 1))]

    Item {
        // The drawing area reaches 100 px beyond the source on every side.
        readonly property int margin: -100

        x: margin
        y: margin
        width: parent.width - 2 * margin
        height: parent.height - 2 * margin

        // Drawn as one layer so that the shadows never show through a translucent source.
        layer.enabled: true

        BoxShadow {
            offsetY: effect.level[0][0]
            blurRadius: effect.level[0][1]
            spreadRadius: effect.level[0][2]
            color: Qt.rgba(0, 0, 0, 0.2)
            fullWidth: effect.fullWidth
            fullHeight: effect.fullHeight
            source: effect.sourceItem
        }

        BoxShadow {
            offsetY: effect.level[1][0]
            blurRadius: effect.level[1][1]
            spreadRadius: effect.level[1][2]
            color: Qt.rgba(0, 0, 0, 0.12)
            fullWidth: effect.fullWidth
            fullHeight: effect.fullHeight
            source: effect.sourceItem
        }

        BoxShadow {
            offsetY: effect.level[2][0]
            blurRadius: effect.level[2][1]
            spreadRadius: effect.level[2][2]
            color: Qt.rgba(0, 0, 0, 0.14)
            fullWidth: effect.fullWidth
            fullHeight: effect.fullHeight
            source: effect.sourceItem
        }

        ShaderEffect {
            property alias source: effect.source

            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            width: effect.sourceItem ? effect.sourceItem.width : 0
            height: effect.sourceItem ? effect.sourceItem.height : 0
        }
    }
}
