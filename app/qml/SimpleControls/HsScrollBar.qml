// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import "../Singletons"

// A thin pill-shaped handle and no track.
ScrollBar {
    id: control

    contentItem: Rectangle {
        implicitWidth: 3
        implicitHeight: 3
        radius: width / 2
        color: HsStyle.buttonBackground
        // The style fades the handle in while active (or always shown) and out afterwards.
        opacity: 0.0
    }

    background: Item {
    }
}
