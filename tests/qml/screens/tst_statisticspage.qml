// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "qrc:/qml/Settings"
import "qrc:/qml/Singletons"

// The Statistics page in the real settings window, from a history file written before it opens
// and a clock that stands at Wednesday 2026-03-04 10:15 UTC: what each bar is called (as the
// accessibility tree names it), the totals, the sites, the placeholder, and what the page tells
// the server.
Item {
    id: scene
    width: 100
    height: 100

    HsSettingsMain {
        id: settings
    }

    TestCase {
        id: test
        name: "StatisticsPage"
        when: windowShown

        // Monday 3 h 20 min; a block from Tuesday 23:00 to Wednesday 01:00 (UTC), an hour on
        // each day; half an hour on Wednesday morning, unlocked early.
        readonly property var blocks: [
            { start: "2026-03-02T09:00:00Z", end: "2026-03-02T12:20:00Z", mode: 0, outcome: "time-up" },
            { start: "2026-03-03T23:00:00Z", end: "2026-03-04T01:00:00Z", mode: 1, outcome: "schedule-ended" },
            { start: "2026-03-04T08:00:00Z", end: "2026-03-04T08:30:00Z", mode: 0, outcome: "early-unlock" }
        ]
        readonly property var attempts: [
            { time: "2026-03-03T10:00:00Z", host: "news.example.org", browser: "firefox" },
            { time: "2026-03-03T10:05:00Z", host: "news.example.org", browser: "firefox" },
            { time: "2026-03-04T08:10:00Z", host: "video.example.com", browser: "chromium" },
            { time: "2026-03-04T08:11:00Z", host: "video.example.com", browser: "chromium" },
            { time: "2026-03-04T08:12:00Z", host: "video.example.com", browser: "chromium" },
            { time: "2026-03-04T08:20:00Z", host: "news.example.org", browser: "chromium" }
        ]

        function openPage() {
            settings.showHide()
            settings.changeTab(HsSettingsPages.statistics)
            tryCompare(settings, "enteredTab", HsSettingsPages.statistics)
            return settings.pages[HsSettingsPages.statistics]
        }

        function barNames(name) {
            const bars = findChild(settings.pages[HsSettingsPages.statistics], name)
            const names = []
            for (let i = 0; i < bars.children.length; ++i) {
                const bar = bars.children[i]
                if (bar.Accessible.role === Accessible.StaticText)
                    names.push(bar.Accessible.name)
            }
            return names
        }

        function init() {
            verify(sceneHistory.write(test.blocks, test.attempts))
        }

        function cleanup() {
            settings.visible = false
            HsStatistics.lastThirtyDays = false
            HsStatistics.keptDays = 365
            HsStatistics.recordAttempts = true
            sceneClock.setZone("UTC")
            sceneClock.setLocal("2026-03-04T10:15:00")
        }

        function test_week() {
            const page = openPage()
            compare(barNames("focusBars"), ["Monday: 3 h 20 min", "Tuesday: 1 h", "Wednesday: 1 h 30 min",
                                            "Thursday: 0 min", "Friday: 0 min", "Saturday: 0 min", "Sunday: 0 min"])
            compare(barNames("attemptBars"), ["Monday: 0 blocked attempts", "Tuesday: 2 blocked attempts",
                                              "Wednesday: 4 blocked attempts", "Thursday: 0 blocked attempts",
                                              "Friday: 0 blocked attempts", "Saturday: 0 blocked attempts",
                                              "Sunday: 0 blocked attempts"])
            compare(findChild(page, "focusTotal").Accessible.name, "5 h 50 min focus time")
            compare(findChild(page, "earlyUnlocks").Accessible.name, "1 early unlock")
            // Monday's block and the one that ended on Wednesday: Tuesday breaks the run.
            compare(findChild(page, "streak").Accessible.name, "1 day in a row with a completed block")
            const sites = findChild(page, "topSites")
            const rows = []
            for (let i = 0; i < sites.children.length; ++i) {
                if (sites.children[i].Accessible.role === Accessible.StaticText)
                    rows.push(sites.children[i].Accessible.name)
            }
            // A tie goes by name.
            compare(rows, ["news.example.org: 3 attempts", "video.example.com: 3 attempts"])
            verify(!findChild(page, "statisticsPlaceholder").visible)
        }

        // Ten hours east of UTC the midnight block falls on Wednesday morning, Monday's stays.
        function test_zone_change() {
            const page = openPage()
            compare(barNames("focusBars")[1], "Tuesday: 1 h")
            sceneClock.setZone("Asia/Vladivostok")
            HsStatistics.refresh()
            compare(barNames("focusBars").slice(0, 3), ["Monday: 3 h 20 min", "Tuesday: 0 min",
                                                        "Wednesday: 2 h 30 min"])
            compare(barNames("attemptBars")[2], "Wednesday: 4 blocked attempts")
            verify(page.visible)
        }

        function test_last_thirty_days() {
            const page = openPage()
            findChild(page, "monthButton").clicked()
            verify(HsStatistics.lastThirtyDays)
            const names = barNames("focusBars")
            compare(names.length, 30)
            compare(names[0], "Tuesday, 3 February: 0 min")
            compare(names[27], "Monday, 2 March: 3 h 20 min")
            compare(names[29], "Wednesday, 4 March: 1 h 30 min")
        }

        function test_empty_history_shows_the_placeholder() {
            verify(sceneHistory.write([], []))
            const page = openPage()
            verify(findChild(page, "statisticsPlaceholder").visible)
            verify(!findChild(page, "focusBars").visible)
            verify(!findChild(page, "exportHistoryButton").visible)
            verify(!findChild(page, "clearHistoryButton").visible)
        }

        function test_clear_asks_then_tells_the_server() {
            const page = openPage()
            sceneServer.clearReceived()
            const clear = findChild(page, "clearHistoryButton")
            verify(clear.enabled)
            clear.clicked()
            const popup = findChild(settings, "errorPopup")
            tryCompare(popup, "opened", true)
            compare(popup.titleText, "Clear history?")
            findChild(popup, "yesButton").clicked()
            tryCompare(sceneServer, "lastReceived", "clearHistory")
            // The server's word that it is done: the page reads the empty file.
            verify(sceneHistory.write([], []))
            sceneServer.send("historyCleared")
            tryVerify(() => findChild(page, "statisticsPlaceholder").visible)
            tryCompare(findChild(settings, "settingsSnackbar"), "messageText", "History cleared")
        }

        function test_settings_reach_the_server() {
            const page = openPage()
            sceneServer.clearReceived()
            // Below the fold: toggled as a click would.
            const record = findChild(page, "recordAttemptsSwitch")
            record.toggle()
            record.toggled()
            verify(!HsStatistics.recordAttempts)
            tryCompare(sceneServer, "lastReceived", 'historySettings-{"keptDays":365,"recordAttempts":false}')
            HsStatistics.keptDays = 30
            tryCompare(sceneServer, "lastReceived", 'historySettings-{"keptDays":30,"recordAttempts":false}')
            compare(findChild(page, "keptPeriodBox").currentIndex, 0)
        }
    }
}
