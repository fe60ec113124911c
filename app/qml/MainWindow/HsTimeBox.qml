// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../SimpleControls"
import "../Singletons"

// A title over a big time, centred: the title at the box's top, the digits' line reaching
// 18 px below its bottom edge. The box is 204 px wide; the page gives its height.
Item {
    id: box

    property alias title: boxTitle.text
    property alias time: boxTime.text
    // For tests: the time's label.
    readonly property alias timeLabel: boxTime

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    width: 204

    HsLabel {
        id: boxTitle
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        demiBold: true
        opacity: HsStyle.secondaryTextOpacity
    }

    HsLabel {
        id: boxTime
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -18
        font.pixelSize: HsStyle.xxxLargeFontSize
    }
}
