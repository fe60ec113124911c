// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../Singletons"

// The frame that shows which control has the keyboard focus: 1 px in the accent colour around
// its parent (reaching `margin` beyond it), with the parent's corner radius.
Rectangle {
    property int margin: 0

    anchors.fill: parent
    anchors.margins: -margin
    color: "transparent"
    border.width: 1
    border.color: HsStyle.accent
}
