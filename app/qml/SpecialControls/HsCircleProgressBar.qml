// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../Singletons"

// One arc from 12 o'clock clockwise through `arcEnd` degrees.
Item {
    id: root

    property int size: 106
    property real progress: 0
    property real arcEnd: progress * 360
    property real lineWidth: 3
    property color colorCircle: HsStyle.accent
    property bool endAnimation: true
    property int animationDuration: 1000

    width: size
    height: size

    Behavior on arcEnd {
        enabled: root.endAnimation
        NumberAnimation { duration: root.animationDuration; easing.type: Easing.Linear }
    }

    onArcEndChanged: canvas.requestPaint()
    onColorCircleChanged: canvas.requestPaint()
    onLineWidthChanged: canvas.requestPaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        rotation: -90

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.beginPath()
            ctx.lineWidth = root.lineWidth
            ctx.strokeStyle = root.colorCircle
            ctx.arc(width / 2, height / 2, root.size / 2 - root.lineWidth / 2, 0, root.arcEnd * Math.PI / 180, false)
            ctx.stroke()
        }
    }
}
