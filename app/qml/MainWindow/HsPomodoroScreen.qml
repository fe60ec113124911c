// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Window
import CorvantisHushwell
import "../SimpleControls"
import "../SpecialControls"
import "../Singletons"

// The home page in Pomodoro mode: start the next pomodoro, or follow a running break and skip it.
HsPane {
    id: root

    readonly property bool breakShown: HsPomodoroManager.isActive && HsPomodoroManager.breakTime > 0
    // Seconds left of the break, read once a second while it is on screen.
    property int breakSecondsLeft: 0

    // A break of an hour or more as hours and minutes; a shorter one as minutes and seconds, so
    // that its last minute does not read as seconds.
    function breakText(seconds) {
        if (seconds >= 3600)
            return HsUtils.minutesToHM(HsPomodoroManager.breakTime)
        const pad = n => (n < 10 ? "0" : "") + n
        return pad(Math.floor(seconds / 60)) + ":" + pad(seconds % 60)
    }

    Timer {
        objectName: "breakClock"
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: breakView.visible && root.Window.visibility !== Window.Hidden
        onTriggered: root.breakSecondsLeft = HsPomodoroManager.breakSecondsLeft()
    }

    Connections {
        target: HsPomodoroManager
        function onBreakTimeChanged() {
            root.breakSecondsLeft = HsPomodoroManager.breakSecondsLeft()
        }
    }

    onActiveFocusChanged: {
        if (!root.activeFocus)
            return
        if (root.breakShown)
            skipButton.forceActiveFocus()
        else
            startButton.forceActiveFocus()
    }

    Column {
        id: breakView
        objectName: "breakView"

        anchors.centerIn: parent
        spacing: HsStyle.spacing075
        visible: root.breakShown

        HsTimeBox {
            height: 80
            timeLabel.objectName: "breakTime"
            title: qsTr("%1 break:").arg(HsPomodoroManager.isShortBreak ? qsTr("Short") : qsTr("Long"))
            time: root.breakText(root.breakSecondsLeft)
        }

        HsLabel {
            objectName: "breakCounter"
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: HsStyle.largeFontSize
            demiBold: true
            text: HsPomodoroManager.currentIndex + "/" + HsPomodoroManager.dailyCount
        }

        // 20 px between the counter and the button.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: skipButton.width
            height: HsStyle.spacing - breakView.spacing + skipButton.height

            HsButton {
                id: skipButton
                objectName: "skipButton"
                anchors.bottom: parent.bottom
                text: qsTr("Skip")
                onClicked: HsPomodoroManager.skip()
            }
        }
    }

    Item {
        id: startView
        objectName: "startView"

        // From 55 px below the page's top to 80 px above its bottom.
        x: 0
        y: 55 - root.topPadding
        width: parent.width
        height: root.height - 55 - 80
        visible: !root.breakShown

        HsLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            demiBold: true
            opacity: HsStyle.secondaryTextOpacity
            text: qsTr("Start timer")
        }

        HsLabel {
            objectName: "pomodoroCount"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 30
            font.pixelSize: HsStyle.largeFontSize
            demiBold: true
            text: qsTr("%n pomodoro", "", HsPomodoroManager.dailyCount - HsPomodoroManager.currentIndex)
        }

        HsButtonBig {
            id: startButton
            objectName: "pomodoroStartButton"

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom

            iconName: "Icon_Start"

            Accessible.name: qsTr("Start")
            Accessible.onPressAction: HsPomodoroManager.start()
            onClicked: HsPomodoroManager.start()
        }
    }
}
