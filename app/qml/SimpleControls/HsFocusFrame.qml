// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../Singletons"

// The ring that shows which control has the keyboard focus: 2 px in the focus colour around its
// parent, reaching `margin` beyond it, so that it stands clear of a filled control. Users set
// the corner radius to follow the control's shape.
Rectangle {
    property int margin: 0

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -margin
    color: "transparent"
    border.width: 2
    border.color: HsStyle.focusRing
}
