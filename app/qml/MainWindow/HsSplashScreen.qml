// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../SimpleControls"
import "../Singletons"

// Covers the main window while it starts: fully shown at first, faded out after 700 ms.
Rectangle {
    id: root

    color: HsStyle.paneBackground
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: 300 }
    }

    Timer {
        interval: 700
        running: true
        onTriggered: root.opacity = 0
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    Row {
        anchors.centerIn: parent
        spacing: HsStyle.spacing

        HsIcon {
            anchors.verticalCenter: parent.verticalCenter
            size: 56
            source: "qrc:/icons/Hushwell_56.svg"
        }

        // A plain text: the splash is the first frame, shown before the controls are loaded.
        Text {
            anchors.verticalCenter: parent.verticalCenter
            // The product name is the same in every language.
            text: "Hushwell"
            color: HsStyle.label
            font.pixelSize: HsStyle.xxLargeFontSize
            font.weight: Font.DemiBold
            // A plain text is not in the accessibility tree by itself.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
