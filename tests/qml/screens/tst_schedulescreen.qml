// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell 1.0
import "qrc:/qml/MainWindow"
import "qrc:/qml/Singletons"

Item {
    id: scene
    width: 363
    height: 348

    Component {
        id: paneComponent
        HsScheduleScreen {
            width: scene.width
            height: scene.height
        }
    }

    Rectangle {
        id: elsewhere
        width: 1
        height: 1
    }

    SignalSpy {
        id: settingsSpy
        signalName: "settingsRequested"
    }

    TestCase {
        id: test
        name: "HomeScheduleScreen"
        when: windowShown

        property var pane: null
        property int marker: 0

        // Seconds after midnight.
        function at(hours, minutes) {
            return hours * 3600 + minutes * 60
        }

        function interval(startHours, startMinutes, endHours, endMinutes, days) {
            return { start: test.at(startHours, startMinutes), end: test.at(endHours, endMinutes), days: days }
        }

        // The server's schedule; the clock stands at 10:15 on a Wednesday.
        function schedule(intervals) {
            sceneServer.sendState({ intervalList: intervals })
            // Today's list is recomputed when the rows arrive; a marker text follows them.
            test.marker += 1
            sceneServer.send("extensionCount-" + test.marker)
            tryCompare(HsServerLink, "extensionCount", test.marker)
        }

        function initTestCase() {
            tryCompare(HsServerLink, "connected", true, 5000)
        }

        function init() {
            sceneClock.setLocal("2026-03-04T10:15:00")
            HsServerLink.appMode = HsAppMode.Manual
            test.schedule([])
            test.pane = createTemporaryObject(paneComponent, scene)
            verify(test.pane)
            settingsSpy.target = test.pane
            settingsSpy.clear()
        }

        function cleanup() {
            HsConfig.localeIndex = 0
        }

        function test_idle_view_counts_to_the_next_interval() {
            test.schedule([test.interval(14, 0, 15, 0, "3"), test.interval(12, 0, 13, 30, "35"),
                           test.interval(9, 0, 12, 0, "4")])
            compare(HsScheduleEditor.todayList, ["43200-48600", "50400-54000"])
            // One second more than the time left.
            compare(test.pane.leftToNextInterval(), "01:45:01")
            compare(test.pane.intervalToText(1), "14:00 - 15:00")
            verify(findChild(test.pane, "idleView").visible)
            compare(findChild(test.pane, "nextBlockButton").text, "12:00 - 13:30")
            tryCompare(findChild(test.pane, "idleTimeBox"), "time", "01:45:01")
            sceneClock.advance(6300)
            compare(test.pane.leftToNextInterval(), "00:00:01")
            verify(!test.pane.placeholderVisible)
        }

        function test_today_popup_lists_five_data() {
            return [
                { tag: "seven left", count: 7, rows: 5 },
                { tag: "two left", count: 2, rows: 2 },
            ]
        }

        function test_today_popup_lists_five(data) {
            const intervals = []
            for (let i = 0; i < data.count; ++i)
                intervals.push(test.interval(11 + i, 0, 11 + i, 30, "3"))
            test.schedule(intervals)
            mouseClick(findChild(test.pane, "nextBlockButton"))
            const popup = findChild(test.pane, "todayPopup")
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            verify(test.pane.disableSettingsButton)
            verify(!findChild(test.pane, "idleView").visible)
            const column = popup.contentItem.children[1]
            const rows = []
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].text !== undefined)
                    rows.push(column.children[i])
            }
            compare(rows.length, data.rows)
            compare(rows[0].text, "11:00 - 11:30")
            compare(rows[0].opacity, 1)
            compare(rows[rows.length - 1].opacity, HsStyle.secondaryTextOpacity)

            // Switching the page away closes it.
            test.pane.enabled = false
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
            verify(!test.pane.disableSettingsButton)
        }

        function test_placeholder_texts_data() {
            return [
                { tag: "no schedule", days: "", title: "No schedule",
                  en: "You need to set schedule<br>in the settings", ru: "Задайте расписание<br>в настройках" },
                { tag: "tomorrow", days: "4", title: "No schedule for today",
                  en: "Next lock:<br> <b> tomorrow </b>", ru: "Следующая блокировка:<br> <b> завтра </b>" },
                { tag: "one day", days: "5", title: "No schedule for today",
                  en: "To next lock:<br> <b> 1 day </b>", ru: "До следующей блокировки:<br> <b> 1 день </b>" },
                { tag: "two days", days: "6", title: "No schedule for today",
                  en: "To next lock:<br> <b> 2 days </b>", ru: "До следующей блокировки:<br> <b> 2 дня </b>" },
                // Today's weekday only, and today's intervals are over.
                { tag: "a week", days: "3", title: "No schedule for today",
                  en: "To next lock:<br> <b> 6 days </b>", ru: "До следующей блокировки:<br> <b> 6 дней </b>" },
            ]
        }

        function test_placeholder_texts(data) {
            test.schedule(data.days ? [test.interval(8, 0, 9, 0, data.days)] : [])
            verify(test.pane.placeholderVisible)
            compare(findChild(test.pane, "placeholderTitle").text, data.title)
            const text = findChild(test.pane, "placeholderText")
            compare(text.text, data.en)
            HsConfig.localeIndex = 1
            compare(text.text, data.ru)
        }

        function test_go_to_settings_asks_for_the_schedule_page() {
            mouseClick(findChild(test.pane, "scheduleGoToSettings"))
            compare(settingsSpy.count, 1)
            compare(settingsSpy.signalArguments[0][0], 3)
        }

        function test_start_check_without_running_interval_sets_the_shown_mode() {
            test.schedule([test.interval(12, 0, 13, 0, "3")])
            test.pane.homePageIndex = HsAppMode.Schedule
            test.pane.startBlockTimer()
            verify(!findChild(test.pane, "countdown").running)
            compare(HsServerLink.appMode, HsAppMode.Schedule)
            tryCompare(sceneServer, "lastReceived", "switchMode-1")
        }

        function test_stop_button_leaves_the_mode() {
            test.schedule([test.interval(10, 0, 11, 0, "3")])
            sceneServer.clearReceived()
            // Gaining the focus runs the start check; the focus goes to the stop button.
            test.pane.forceActiveFocus()
            verify(findChild(test.pane, "countdown").running)
            verify(findChild(test.pane, "countdownView").visible)
            verify(findChild(test.pane, "stopButton").activeFocus)
            mouseClick(findChild(test.pane, "stopButton"))
            verify(!findChild(test.pane, "countdown").running)
            verify(!findChild(test.pane, "countdownView").visible)
            compare(HsServerLink.appMode, HsAppMode.Manual)
            wait(50)
            verify(!sceneServer.received.some(t => t.startsWith("switchMode-")))
        }

        // The one test that waits the countdown out: five ticks of a second.
        function test_countdown_runs_five_ticks_then_sets_schedule_mode() {
            test.schedule([test.interval(10, 0, 11, 0, "3")])
            test.pane.startBlockTimer()
            const countdown = findChild(test.pane, "countdown")
            const arc = findChild(test.pane, "progressArc")
            verify(countdown.running)
            // The first tick comes at once.
            tryCompare(countdown, "timeToBlockInSec", 5, 200)
            const seen = []
            const arcs = []
            while (countdown.running) {
                if (seen[seen.length - 1] !== countdown.timeToBlockInSec) {
                    seen.push(countdown.timeToBlockInSec)
                    arcs.push(Math.round(arc.progress * 10) / 10)
                }
                // The countdown's seconds pass on the scenes' animation clock.
                animationClock.skip(20)
            }
            compare(seen, [5, 4, 3, 2, 1])
            compare(countdown.timeToBlockInSec, 0)
            compare(arcs, [0.2, 0.4, 0.6, 0.8, 1])
            compare(HsServerLink.appMode, HsAppMode.Schedule)

            // Losing the focus checks again: the interval still runs.
            test.pane.forceActiveFocus()
            elsewhere.forceActiveFocus()
            verify(countdown.running)
            tryCompare(countdown, "timeToBlockInSec", 5, 200)
        }
    }
}
