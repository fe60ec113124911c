// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../SimpleControls"

// One answer of the block screen's question: a capsule picture over its label.
Item {
    id: root

    property string text
    property url image

    signal chosen()

    width: 108
    height: 80
    activeFocusOnTab: true
    opacity: root.activeFocus || area.containsMouse ? 1 : 0.8

    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.focusable: true
    Accessible.onPressAction: root.chosen()
    Keys.onSpacePressed: root.chosen()
    Keys.onReturnPressed: root.chosen()
    Keys.onEnterPressed: root.chosen()

    HsImage {
        width: 108
        height: 55
        sourceSize.width: 108
        sourceSize.height: 55
        source: root.image
    }

    HsLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        demiBold: true
        text: root.text
    }

    HsFocusFrame {
        margin: 3
        radius: 6
        visible: root.activeFocus
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.chosen()
    }
}
