// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvantisHushwell 1.0
import "../SimpleControls"
import "../SpecialControls"
import "../Singletons"

// The home page in Schedule mode: the time left to the next interval of today, today's
// intervals in a popup, a placeholder when nothing is left today, and a five-second countdown
// before a scheduled block takes effect.
HsPane {
    id: root

    // The main window's round buttons are disabled while the popup is open.
    readonly property bool disableSettingsButton: todayPopup.visible
    readonly property bool placeholderVisible: placeholder.visible
    property int timeToBlockInSec: 5
    // The page the main window's home view shows (a mode); the start check reads it.
    property int homePageIndex: HsAppMode.Schedule

    // "Go to Settings": the settings window, on the given page.
    signal settingsRequested(int tab)

    function startOf(entry) {
        return parseInt(entry.split("-")[0], 10)
    }

    function endOf(entry) {
        return parseInt(entry.split("-")[1], 10)
    }

    function leftToNextInterval() {
        const today = HsScheduleEditor.todayList
        if (today.length === 0)
            return "00:00:00"
        return HsUtils.secsToHMS(root.startOf(today[0]) - HsUtils.secsSinceStartOfDay() + 1)
    }

    function intervalToText(index) {
        const today = HsScheduleEditor.todayList
        if (today.length === 0)
            return ""
        return HsUtils.minutesToHM(Math.floor(root.startOf(today[index]) / 60)) + " - "
                + HsUtils.minutesToHM(Math.floor(root.endOf(today[index]) / 60))
    }

    // Starts the countdown when an interval of today is running while this page is on screen;
    // otherwise makes the shown page's mode the program's mode.
    function startBlockTimer() {
        if (countdown.running)
            countdown.stop()
        HsScheduleEditor.updateTodayList()
        if (root.homePageIndex === HsAppMode.Schedule && root.visible && HsScheduleEditor.hasActiveInterval) {
            progressArc.endAnimation = false
            countdown.timeToBlockInSec = root.timeToBlockInSec + 1
            progressArc.endAnimation = true
            countdown.start()
            return
        }
        HsServerLink.appMode = root.homePageIndex
    }

    function focusFirstControl() {
        if (stopButton.visible)
            stopButton.forceActiveFocus()
        else if (nextBlockButton.visible)
            nextBlockButton.forceActiveFocus()
        else if (emptyPlaceholder.button.visible)
            emptyPlaceholder.button.forceActiveFocus()
    }

    topPadding: HsStyle.spacing

    onActiveFocusChanged: {
        root.startBlockTimer()
        if (root.activeFocus)
            root.focusFirstControl()
    }

    // On screen, though perhaps under the settings window's veil.
    readonly property bool onScreen: root.visible && root.Window.visibility !== Window.Hidden
    // The popup lives only while the page is usable and on screen.
    readonly property bool shown: root.onScreen && root.enabled
    onShownChanged: {
        if (!root.shown)
            todayPopup.close()
    }

    // The countdown belongs to this page in Schedule mode: another page, another mode (chosen
    // in the settings window, say) or a page gone from screen ends it, so that it never brings
    // Schedule back over a choice made elsewhere.
    onHomePageIndexChanged: countdown.stop()
    onVisibleChanged: {
        if (!root.visible)
            countdown.stop()
    }
    Connections {
        target: HsServerLink
        function onAppModeChanged() {
            countdown.stop()
        }
    }

    Timer {
        id: countdown
        objectName: "countdown"

        // Counts 6 (set at the start) down to 0: the page shows 5, 4, 3, 2, 1.
        property int timeToBlockInSec: 0

        interval: 1000
        repeat: true
        triggeredOnStart: true
        onTriggered: {
            countdown.timeToBlockInSec -= 1
            if (countdown.timeToBlockInSec > 0)
                return
            countdown.stop()
            if (root.homePageIndex === HsAppMode.Schedule && root.visible)
                HsServerLink.appMode = HsAppMode.Schedule
        }
    }

    // The popup's lines: the first five intervals left today.
    readonly property var todayTexts: HsScheduleEditor.todayList.slice(0, 5).map((entry, index) => root.intervalToText(index)) // qmllint disable type

    // The time left to the next interval, refreshed once a second while it is on screen.
    property string idleTimeText: root.leftToNextInterval()
    Timer {
        interval: 1000
        repeat: true
        triggeredOnStart: true
        // The page stays on screen under the veil while the settings window is open.
        running: idleView.visible && root.onScreen && HsScheduleEditor.todayList.length > 0
        onTriggered: root.idleTimeText = root.leftToNextInterval()
    }

    Item {
        id: idleView
        objectName: "idleView"

        anchors.fill: parent
        visible: !todayPopup.visible && !countdown.running

        HsTimeBox {
            objectName: "idleTimeBox"
            y: 48 - root.topPadding
            height: 80
            title: qsTr("Time left to block:")
            time: root.idleTimeText
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            // 80 px above the page's bottom edge.
            anchors.bottomMargin: 80 - root.bottomPadding
            spacing: HsStyle.spacing050
            visible: HsScheduleEditor.todayList.length > 0

            HsLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                demiBold: true
                opacity: HsStyle.secondaryTextOpacity
                text: qsTr("Next block:")
            }

            HsButton {
                id: nextBlockButton
                objectName: "nextBlockButton"

                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                font.pixelSize: HsStyle.largeFontSize
                Material.foreground: HsStyle.label
                text: HsScheduleEditor.todayList.length > 0 ? root.intervalToText(0) : ""
                onClicked: todayPopup.open()

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: parent.height - 3 - height
                    width: parent.width - parent.height / 2
                    height: 1
                    color: HsStyle.accent
                }
            }
        }
    }

    Item {
        id: countdownView
        objectName: "countdownView"

        anchors.fill: parent
        visible: countdown.running

        HsTimeBox {
            y: 35 - root.topPadding
            height: 85
            visible: !todayPopup.visible
            title: qsTr("Time left to block:")
            time: countdown.timeToBlockInSec
        }

        HsButtonBig {
            id: stopButton
            objectName: "stopButton"

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            // 46 px above the page's bottom edge.
            anchors.bottomMargin: 46 - root.bottomPadding
            Material.background: HsStyle.label

            iconName: "Icon_Stop"

            Accessible.name: qsTr("Stop")
            Accessible.onPressAction: countdown.stop()
            onClicked: countdown.stop()

            HsCircleProgressBar {
                id: progressArc
                objectName: "progressArc"
                anchors.centerIn: parent
                progress: Math.min(1, 1 - (countdown.timeToBlockInSec - 1) / root.timeToBlockInSec)
            }
        }
    }

    Rectangle {
        id: placeholder
        objectName: "schedulePlaceholder"

        // Covers the whole page, padding included.
        x: -root.leftPadding
        y: -root.topPadding
        width: root.width
        height: root.height
        color: HsStyle.paneBackground
        visible: HsScheduleEditor.todayList.length === 0 && !countdown.running

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }

        HsPlaceholder {
            id: emptyPlaceholder
            anchors.horizontalCenter: parent.horizontalCenter
            y: HsStyle.spacing050
            iconName: "Placeholder_Schedule"
            iconSize: 150
            title: HsScheduleEditor.daysToNextBlock > 0 ? qsTr("No schedule for today") : qsTr("No schedule")
            titleLabel.objectName: "placeholderTitle"
            text: {
                const days = HsScheduleEditor.daysToNextBlock
                if (days <= 0)
                    return qsTr("You need to set schedule<br>in the settings")
                if (days === 1)
                    return qsTr("Next lock:<br> <b> tomorrow </b>")
                return qsTr("To next lock:<br> <b> %n days </b>", "", days - 1)
            }
            textMarkup: true
            textLabel.objectName: "placeholderText"
            buttonText: qsTr("Go to Settings")
            buttonSpacing: HsStyle.spacing075
            button.objectName: "scheduleGoToSettings"
            onButtonClicked: root.settingsRequested(HsSettingsPages.schedule)
        }
    }

    Popup {
        id: todayPopup
        objectName: "todayPopup"

        x: (root.availableWidth - width) / 2
        y: (root.availableHeight - height) / 2
        width: 170
        height: 240
        padding: HsStyle.spacing125
        // The focus lets Escape reach it. A press outside closes it and, the popup not being
        // modal, goes on to what lies under it.
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        background: Item {
            BorderImage {
                anchors.fill: parent
                anchors.leftMargin: -11
                anchors.topMargin: -11
                anchors.rightMargin: -17
                anchors.bottomMargin: -17
                source: "qrc:/icons/ShadowItems/CardTimetable.png"
                border { left: 17; right: 22; top: 17; bottom: 22 }
                horizontalTileMode: BorderImage.Repeat
                verticalTileMode: BorderImage.Repeat
            }

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: HsStyle.accent
            }
        }

        contentItem: Item {
            HsLabel {
                color: HsStyle.buttonForeground
                font.pixelSize: HsStyle.largeFontSize
                demiBold: true
                text: qsTr("Schedule")
            }

            Column {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 160
                spacing: HsStyle.spacing075

                Repeater {
                    model: root.todayTexts

                    HsLabel {
                        required property int index
                        required property string modelData

                        color: HsStyle.buttonForeground
                        demiBold: true
                        opacity: index === 0 ? 1 : HsStyle.secondaryTextOpacity
                        text: modelData
                    }
                }
            }
        }
    }
}
