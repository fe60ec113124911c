// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell 1.0
import "../SimpleControls"
import "../Singletons"

// Covers the main window while a block runs: the time left, and the slow way out. Asking to
// unlock starts a wait; only when it has run out is the question asked, and only "Yes" ends
// the block (leaving the program in Timer mode).
HsPane {
    id: root

    // Seconds until the block ends; negative once its end has passed but the server has not
    // cleared it yet.
    property int timeLeftToUnlock: calculateTimeToUnlock()
    // Seconds left of the wait before the question; 0 while no wait runs.
    property int timeLeftToPrematureUnlock: 0
    readonly property bool waitForPrematureUnlock: timeLeftToPrematureUnlock > 0
    property bool confirmationDialog: false
    readonly property int timeToPrematureUnlock: HsConfig.isDebug ? 1 : 3 * 60
    // Browsers that run without a connected extension: the block does not reach them.
    property var uncoveredBrowsers: HsExtensionManager.coverage.uncovered

    function calculateTimeToUnlock() {
        return HsServerLink.unblockTime > 0 ? HsServerLink.unblockTime - HsUtils.secsSinceEpochUTC() : 0 // qmllint disable type
    }

    function prematureUnlock() {
        root.confirmationDialog = false
        if (HsServerLink.appMode === HsAppMode.Pomodoro)
            HsPomodoroManager.start(false)
        HsServerLink.appMode = HsAppMode.Manual
        HsServerLink.sendBlock(0)
    }

    function tick() {
        root.timeLeftToUnlock = root.calculateTimeToUnlock()
        if (!root.waitForPrematureUnlock)
            return
        // A block that is over needs no way out.
        if (root.calculateTimeToUnlock() <= 0) {
            root.timeLeftToPrematureUnlock = 0
            return
        }
        root.timeLeftToPrematureUnlock -= 1
        if (root.timeLeftToPrematureUnlock === 0)
            root.confirmationDialog = true
    }

    function toggleWait() {
        root.timeLeftToPrematureUnlock = root.waitForPrematureUnlock ? 0 : root.timeToPrematureUnlock
    }

    readonly property string modeTitle: {
        if (HsServerLink.appMode === HsAppMode.Pomodoro)
            return qsTr("Pomodoro mode (%1/%2):").arg(HsPomodoroManager.currentIndex).arg(HsPomodoroManager.dailyCount)
        const mode = HsServerLink.appMode === HsAppMode.Schedule ? qsTr("Schedule mode") : qsTr("Timer mode")
        return qsTr("%1, time to unlock:").arg(mode)
    }

    topPadding: HsStyle.spacing150
    bottomPadding: HsStyle.spacing150
    leftPadding: HsStyle.spacing075
    rightPadding: HsStyle.spacing075

    // Every block starts in the countdown, without a wait or a question left from the last one.
    onVisibleChanged: {
        if (!root.visible)
            return
        root.timeLeftToPrematureUnlock = 0
        root.confirmationDialog = false
        root.timeLeftToUnlock = root.calculateTimeToUnlock()
    }

    Timer {
        objectName: "blockClock"
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: root.visible
        onTriggered: root.tick()
    }

    HsLabel {
        objectName: "uncoveredLine"
        // In the pane's top padding, above the title.
        y: -root.topPadding + 6
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.pixelSize: HsStyle.xSmallFontSize
        color: HsStyle.errorText
        visible: root.uncoveredBrowsers.length > 0
        text: qsTr("Not blocked in %1").arg(root.uncoveredBrowsers.join(", "))
    }

    FocusScope {
        id: countdownView
        objectName: "countdownView"

        anchors.fill: parent
        visible: !root.confirmationDialog
        onVisibleChanged: {
            if (countdownView.visible)
                countdownView.forceActiveFocus()
        }

        HsLabel {
            objectName: "blockTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            demiBold: true
            opacity: HsStyle.secondaryTextOpacity
            text: root.waitForPrematureUnlock ? qsTr("Time to premature unlock:") : root.modeTitle
        }

        HsLabel {
            objectName: "blockTime"
            anchors.centerIn: parent
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: HsStyle.xxxLargeFontSize
            // A long negative time shrinks rather than leaving the window.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: HsStyle.xxLargeFontSize
            color: root.waitForPrematureUnlock ? HsStyle.accentText : HsStyle.labelBlockTimer
            text: HsUtils.secsToHMS(root.waitForPrematureUnlock ? root.timeLeftToPrematureUnlock : root.timeLeftToUnlock)
        }

        // A text action: bold words that take the focus by Tab.
        Item {
            id: unlockAction
            objectName: "unlockAction"

            // 125 px below the pane's top edge.
            y: 125 - root.topPadding
            anchors.horizontalCenter: parent.horizontalCenter
            width: unlockText.implicitWidth
            height: unlockText.implicitHeight
            activeFocusOnTab: true
            opacity: unlockAction.activeFocus || unlockArea.containsMouse ? 1 : 0.8

            Accessible.role: Accessible.Button
            Accessible.name: unlockText.Accessible.name
            Accessible.focusable: true
            Accessible.onPressAction: root.toggleWait()
            Keys.onSpacePressed: root.toggleWait()
            Keys.onReturnPressed: root.toggleWait()
            Keys.onEnterPressed: root.toggleWait()

            HsRichLabel {
                id: unlockText
                demiBold: true
                text: root.waitForPrematureUnlock ? qsTr("<b> Cancel </b>") : qsTr("<b> Unlock </b>")
            }

            HsFocusFrame {
                margin: 4
                radius: 4
                visible: unlockAction.activeFocus
            }

            MouseArea {
                id: unlockArea
                anchors.fill: parent
                anchors.margins: -1
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.toggleWait()
            }
        }
    }

    FocusScope {
        id: confirmationView
        objectName: "confirmationView"

        anchors.fill: parent
        visible: root.confirmationDialog
        onVisibleChanged: {
            if (confirmationView.visible)
                confirmationView.forceActiveFocus()
        }

        Column {
            anchors.centerIn: parent
            spacing: HsStyle.spacing050

            HsLabel {
                objectName: "confirmationTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                demiBold: true
                opacity: HsStyle.secondaryTextOpacity
                text: qsTr("Do you still want to unlock?")
            }

            // Strict mode's system layer waits once more before it lets the sites go. A line
            // longer than the window wraps.
            HsLabel {
                objectName: "systemLayerWait"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, confirmationView.width)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: HsExtensionManager.systemLayer.on
                font.pixelSize: HsStyle.xSmallFontSize
                opacity: HsStyle.secondaryTextOpacity
                text: qsTr("The system layer lets the sites go three minutes later.")
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: HsStyle.spacing

                HsChoiceTile {
                    objectName: "noTile"
                    text: qsTr("No")
                    image: "qrc:/icons/Red_Tablet.png"
                    onChosen: root.confirmationDialog = false
                }

                HsChoiceTile {
                    objectName: "yesTile"
                    text: qsTr("Yes")
                    image: "qrc:/icons/Blue_Tablet.png"
                    onChosen: root.prematureUnlock()
                }
            }
        }
    }
}
