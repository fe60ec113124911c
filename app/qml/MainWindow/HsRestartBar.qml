// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// Across the top of the main window while an upgraded program waits for the GUI to restart
// (HsProgramUpdate.pending): one button that restarts it now. Hiding every window restarts it too.
Rectangle {
    id: root

    readonly property alias button: restartButton

    height: restartButton.height + 2 * HsStyle.spacing025
    color: HsStyle.paneBackground
    visible: HsProgramUpdate.pending

    // Nothing below it takes a click meant for the bar.
    MouseArea {
        anchors.fill: parent
    }

    HsButton {
        id: restartButton
        objectName: "restartButton"

        anchors.centerIn: parent
        width: Math.min(restartButton.implicitWidth, root.width - 2 * HsStyle.spacing050)
        font.pixelSize: HsStyle.smallFontSize
        text: qsTr("Restart to finish the update")
        Accessible.name: restartButton.text
        Accessible.onPressAction: restartButton.clicked()
        onClicked: HsProgramUpdate.restart()
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: HsStyle.delegateUnderline
    }
}
