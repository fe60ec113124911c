// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../Singletons"

Pane {
    id: control

    property bool shadowEnabled: false

    Material.background: HsStyle.paneBackground

    background: Item {
        BorderImage {
            anchors.fill: parent
            anchors.leftMargin: -7
            anchors.topMargin: -7
            anchors.rightMargin: -11
            anchors.bottomMargin: -11
            visible: control.shadowEnabled
            source: "qrc:/icons/ShadowItems/Card.png"
            border { left: 16; right: 19; top: 16; bottom: 19 }
            horizontalTileMode: BorderImage.Repeat
            verticalTileMode: BorderImage.Repeat
        }

        Rectangle {
            anchors.fill: parent
            radius: 4
            color: control.Material.background
        }
    }
}
