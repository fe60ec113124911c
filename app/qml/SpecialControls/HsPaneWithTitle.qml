// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Material
import "../SimpleControls"
import "../Singletons"

// The card of a settings page, with its title in the top-left corner.
HsPane {
    id: control

    property string title

    Material.background: HsStyle.lightPaneBackground
    padding: HsStyle.spacing
    topPadding: 70

    background: Rectangle {
        radius: 4
        color: HsStyle.lightPaneBackground

        HsLabel {
            x: 20
            y: 20
            text: control.title
            // A card without a title has nothing to read out.
            visible: text.length > 0
            font.pixelSize: HsStyle.largeFontSize
            demiBold: true
        }
    }
}
