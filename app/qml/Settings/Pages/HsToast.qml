// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../../SimpleControls"
import "../../Singletons"

// A short message that fades in, stays for two seconds and fades out.
Rectangle {
    id: root

    property string text: qsTr("Saved")

    // Starts the sequence again from its beginning, also while the toast is still shown.
    function show() {
        sequence.restart()
    }

    width: label.implicitWidth + 40
    height: 36
    radius: 4
    color: HsStyle.toastBackgroundColor
    opacity: 0
    visible: opacity > 0

    HsLabel {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: HsStyle.toastTextColor
    }

    SequentialAnimation {
        id: sequence

        NumberAnimation { target: root; property: "opacity"; to: 1; duration: 250 }
        PauseAnimation { duration: 2000 }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: 1000 }
    }
}
