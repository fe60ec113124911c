// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQml
import CorvantisHushwell 1.0
import "qrc:/qml/Singletons"

// The states render-screens draws, in order. Each scene has a `name` (the file name), the
// `window` it draws (the main window by default, the object name of another window of the main
// scene, or a function that returns the window), and
// `prepare`, which sets the state up from the common one (`reset`). Optional: `ready`, a
// condition polled before the picture is taken, and `then`, run once it holds; then `entered`,
// a further condition, and `act`, run once that holds.
//
// The clock stands at Wednesday 2026-03-04, 10:15 (UTC), sceneServer stands in for
// hushwell-server and sceneSystem for the machine (its browsers, strict mode's policies and
// guard). The settings window's scenes draw that window ("settingsWindow"), which the
// main window makes when it opens it ("settingsLoader") and lets go when it closes.
QtObject {
    id: scenes

    readonly property var sites: ({ isWhite: false, sites: ["news.example.org", "video.example.com"] })

    // Seconds after midnight.
    function at(hours, minutes) {
        return hours * 3600 + minutes * 60
    }

    function interval(startHours, startMinutes, endHours, endMinutes, days) {
        return { start: scenes.at(startHours, startMinutes), end: scenes.at(endHours, endMinutes), days: days }
    }

    function object(name) {
        return sceneTool.find(name)
    }

    // The item named `name` among the visual children of `item`, at any depth: by name alone an
    // object of an earlier settings window, not yet deleted, may be found first.
    function findIn(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            const found = child.objectName === name ? child : scenes.findIn(child, name)
            if (found)
                return found
        }
        return null
    }

    // Called while the server link is up: no block, Timer mode, two sites, one extension.
    function reset() {
        sceneClock.setLocal("2026-03-04T10:15:00")
        HsPomodoroManager.reset()
        scenes.object("splashScreen").opacity = 0
        scenes.object("todayPopup").close()
        // A settings window of the last scene goes with its feedback; the next one is new.
        scenes.object("settingsLoader").setShown(false)
        scenes.object("settingsLoader").openedLinks = []
        // Drawn as people with a tray see it (the virtual display has no tray host); one scene
        // shows the menu without a tray.
        scenes.object("settingsLoader").quitOffered = false
        HsServerKeeper.set_starting(false)
        HsServerKeeper.set_failure("")
        HsProgramUpdate.set_pending(false)
        scenes.object("updateWindow").visible = false
        scenes.object("timerPane").setTime(90)
        // Keyboard focus that a scene gave a control goes with it.
        scenes.object("quickChoices").children[2].focus = false
        scenes.object("blockScreen").uncoveredBrowsers = []
        scenes.setStrictMode(false)
        sceneServer.sendState({ appMode: HsAppMode.Manual, unblockTime: 0, intervalList: [], blockList: scenes.sites })
        sceneServer.send("extensionCount-1")
    }

    function resetDone() {
        const list = HsServerLink.blockList
        // The settings window has gone: it does so once it has really hidden.
        return scenes.object("settingsLoader").window === null && HsServerLink.unblockTime === 0 && HsServerLink.appMode === HsAppMode.Manual
                && HsServerLink.extensionCount === 1 && !!list && list.sites.length === scenes.sites.sites.length
                && HsScheduleEditor.todayList.length === 0 && scenes.strictModeIs(false)
    }

    // Strict mode as its package brings it: the browsers' policies and the system layer.
    function setStrictMode(on) {
        sceneSystem.setStrictMode(on)
        sceneSystem.setSystemLayer(on)
        HsExtensionManager.checkInstalled()
    }

    function strictModeIs(on) {
        return HsExtensionManager.strictMode === on && HsExtensionManager.systemLayer.on === on
    }

    function block(mode) {
        sceneServer.sendState({ appMode: mode, unblockTime: HsUtils.secsSinceEpochUTC() + 5400 })
    }

    // Today's intervals after 10:15, and one running now (10:00 to 11:00).
    readonly property var laterToday: [
        scenes.interval(12, 0, 13, 30, "3"), scenes.interval(14, 0, 15, 0, "35"), scenes.interval(15, 30, 16, 0, "3"),
        scenes.interval(17, 0, 18, 0, "123"), scenes.interval(18, 30, 19, 0, "3"), scenes.interval(20, 0, 21, 0, "3"),
        scenes.interval(22, 0, 23, 55, "3")
    ]

    function schedule(intervals) {
        sceneServer.sendState({ appMode: HsAppMode.Schedule, intervalList: intervals })
    }

    // The settings window, shown on a page: it enters the page once the window says it has
    // shown, a little later.
    function openSettings(tab) {
        const loader = scenes.object("settingsLoader")
        loader.setShown(true)
        loader.changeTab(tab)
    }

    // A scene of the settings window on page `tab`. `prepare` and `ready` (optional) set the
    // state up before the window opens and enters the page; `act` (optional) runs once it has
    // (and, with `focus` set, once the window is active).
    function settingsScene(name, tab, options) {
        const steps = options || {}
        return {
            name: name,
            // The window of this opening: one let go in the last scene may linger until deleted.
            window: () => scenes.object("settingsLoader").window,
            prepare: steps.prepare || (() => {}),
            ready: steps.ready,
            then: () => scenes.openSettings(tab),
            // A scene of the keyboard focus waits for the window to have taken the keyboard: its
            // activation would take the focus's Tab reason, and so the ring, away again.
            entered: () => scenes.object("settingsLoader").enteredTab === tab
                           && (!steps.focus || scenes.object("settingsLoader").window.activeFocusItem !== null),
            act: steps.act
        }
    }

    function sendSites(sites) {
        sceneServer.sendState({ blockList: { isWhite: false, sites: sites } })
    }

    function hasSites(count) {
        const list = HsServerLink.blockList
        return !!list && Array.isArray(list.sites) && list.sites.length === count
    }

    // The Statistics page's history: five weeks up to now, or none; this week or the last 30 days.
    function showHistory(sample, lastThirtyDays) {
        if (sample)
            sceneHistory.writeSample()
        else
            sceneHistory.write([], [])
        HsStatistics.lastThirtyDays = lastThirtyDays
    }

    function sendIntervals(intervals) {
        sceneServer.sendState({ intervalList: intervals })
    }

    // More sites than the page shows at once, a long one among them.
    readonly property var manySites: [
        "news.example.org", "video.example.com", "social.example.net", "forum.example.org",
        "shop.example.com", "games.example.net", "a-very-long-address.example.org/with/a/path/that/goes/on/and/on/until/it/no/longer/fits",
        "mail.example.com", "music.example.org", "stream.example.tv", "photos.example.net", "wiki.example.org"
    ]
    readonly property var invalidSites: ["news.example.org", "ab", "video.example.com"]
    readonly property var weekSchedule: [
        scenes.interval(9, 0, 12, 30, "12345"), scenes.interval(13, 30, 18, 0, "12345"),
        scenes.interval(20, 0, 22, 0, "135"), scenes.interval(10, 0, 14, 0, "67")
    ]
    // The first two overlap on Wednesday.
    readonly property var overlapping: [
        scenes.interval(9, 0, 10, 0, "3"), scenes.interval(9, 30, 11, 0, "35"), scenes.interval(14, 0, 15, 0, "12345")
    ]

    readonly property var list: [
        {
            name: "splash",
            // Fully shown, not caught in its fade.
            prepare: () => { scenes.object("splashScreen").opacity = 1 },
            ready: () => scenes.object("splashScreen").opacity === 1
        },
        {
            name: "no-server",
            prepare: () => sceneServer.stop(),
            ready: () => !HsServerLink.connected
        },
        {
            name: "no-server-starting",
            prepare: () => {
                sceneServer.stop()
                HsServerKeeper.set_starting(true)
            },
            ready: () => !HsServerLink.connected
        },
        {
            name: "no-server-failed",
            prepare: () => {
                sceneServer.stop()
                HsServerKeeper.set_failure("Failed to run server: The bound address is already in use")
            },
            ready: () => !HsServerLink.connected
        },
        {
            name: "site-list-empty",
            prepare: () => {
                sceneServer.sendState({ blockList: { isWhite: false, sites: [] } })
                sceneServer.send("extensionCount-0")
            },
            ready: () => HsServerLink.extensionCount === 0
        },
        {
            name: "timer-pane",
            prepare: () => {}
        },
        {
            name: "timer-pane-focus",
            prepare: () => {},
            then: () => scenes.object("quickChoices").children[2].forceActiveFocus(Qt.TabFocusReason)
        },
        {
            name: "timer-pane-widest",
            prepare: () => { scenes.object("timerPane").setTime(23 * 60 + 58) }
        },
        {
            name: "block-countdown-timer",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => HsServerLink.unblockTime > 0
        },
        // An upgraded program waits for the GUI to restart.
        {
            name: "restart-offer",
            prepare: () => HsProgramUpdate.set_pending(true)
        },
        {
            name: "restart-offer-block",
            prepare: () => {
                HsProgramUpdate.set_pending(true)
                scenes.block(HsAppMode.Manual)
            },
            ready: () => HsServerLink.unblockTime > 0
        },
        {
            name: "block-countdown-schedule",
            prepare: () => scenes.block(HsAppMode.Schedule),
            ready: () => HsServerLink.unblockTime > 0
        },
        {
            name: "block-countdown-pomodoro",
            prepare: () => {
                HsPomodoroManager.start()
                scenes.block(HsAppMode.Pomodoro)
            },
            ready: () => HsServerLink.unblockTime > 0
        },
        {
            name: "block-overdue",
            prepare: () => sceneServer.sendState({ unblockTime: HsUtils.secsSinceEpochUTC() - 5 }),
            ready: () => HsServerLink.unblockTime > 0
        },
        {
            name: "block-uncovered",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => HsServerLink.unblockTime > 0,
            then: () => { scenes.object("blockScreen").uncoveredBrowsers = ["Firefox", "Chromium"] }
        },
        {
            name: "block-waiting",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => HsServerLink.unblockTime > 0,
            then: () => { scenes.object("blockScreen").timeLeftToPrematureUnlock = 150 }
        },
        {
            name: "block-confirmation",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => HsServerLink.unblockTime > 0,
            then: () => { scenes.object("blockScreen").confirmationDialog = true }
        },
        // Keyboard focus, as Tab leaves it: the unlock action, then the "No" tile.
        {
            name: "block-countdown-focus",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => HsServerLink.unblockTime > 0,
            then: () => scenes.object("unlockAction").forceActiveFocus(Qt.TabFocusReason)
        },
        {
            name: "block-confirmation-focus",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => HsServerLink.unblockTime > 0,
            then: () => {
                scenes.object("blockScreen").confirmationDialog = true
                scenes.object("noTile").forceActiveFocus(Qt.TabFocusReason)
            }
        },
        {
            name: "block-confirmation-strict",
            prepare: () => {
                scenes.setStrictMode(true)
                scenes.block(HsAppMode.Manual)
            },
            ready: () => HsServerLink.unblockTime > 0 && scenes.strictModeIs(true),
            then: () => { scenes.object("blockScreen").confirmationDialog = true }
        },
        {
            name: "schedule-idle",
            prepare: () => scenes.schedule(scenes.laterToday),
            ready: () => HsScheduleEditor.todayList.length === 7
        },
        {
            name: "schedule-today-popup",
            prepare: () => scenes.schedule(scenes.laterToday),
            ready: () => HsScheduleEditor.todayList.length === 7,
            then: () => scenes.object("todayPopup").open()
        },
        {
            name: "schedule-countdown",
            prepare: () => scenes.schedule([scenes.interval(10, 0, 11, 0, "3")].concat(scenes.laterToday)),
            ready: () => HsScheduleEditor.todayList.length === 7,
            then: () => scenes.object("schedulePane").startBlockTimer()
        },
        {
            name: "schedule-none",
            prepare: () => scenes.schedule([]),
            ready: () => HsServerLink.appMode === HsAppMode.Schedule
        },
        {
            name: "schedule-tomorrow",
            prepare: () => scenes.schedule([scenes.interval(9, 0, 10, 0, "4")]),
            ready: () => HsScheduleEditor.daysToNextBlock === 1
        },
        {
            name: "schedule-in-2-days",
            prepare: () => scenes.schedule([scenes.interval(9, 0, 10, 0, "5")]),
            ready: () => HsScheduleEditor.daysToNextBlock === 2
        },
        {
            name: "schedule-in-3-days",
            prepare: () => scenes.schedule([scenes.interval(9, 0, 10, 0, "6")]),
            ready: () => HsScheduleEditor.daysToNextBlock === 3
        },
        {
            name: "schedule-in-7-days",
            prepare: () => scenes.schedule([scenes.interval(8, 0, 9, 0, "3")]),
            ready: () => HsScheduleEditor.daysToNextBlock === 7
        },
        {
            name: "pomodoro-start",
            prepare: () => sceneServer.sendState({ appMode: HsAppMode.Pomodoro }),
            ready: () => HsServerLink.appMode === HsAppMode.Pomodoro
        },
        {
            name: "pomodoro-break",
            prepare: () => sceneServer.sendState({ appMode: HsAppMode.Pomodoro }),
            ready: () => HsServerLink.appMode === HsAppMode.Pomodoro,
            // Once in Pomodoro mode: the mode's arrival would pause a break begun before it.
            then: () => {
                HsPomodoroManager.start()
                HsPomodoroManager.start(false)
            }
        },
        {
            name: "settings-open",
            prepare: () => { scenes.object("settingsLoader").setShown(true) }
        },
        scenes.settingsScene("settings-mode", HsSettingsPages.mode),
        scenes.settingsScene("settings-mode-link-opened", HsSettingsPages.mode, {
            prepare: () => sceneServer.sendState({ appMode: HsAppMode.Pomodoro }),
            ready: () => HsServerLink.appMode === HsAppMode.Pomodoro,
            act: () => {
                scenes.object("modePane").openedLinks = [HsAppMode.Pomodoro]
                scenes.object("browserToast").show()
            }
        }),
        // Schedule, with a row running now and sites to block: the page asks first.
        scenes.settingsScene("settings-mode-question", HsSettingsPages.mode, {
            prepare: () => scenes.sendIntervals([scenes.interval(10, 0, 11, 0, "3")]),
            ready: () => HsScheduleEditor.intervalModel.count === 1,
            act: () => scenes.object("modePane").choose(HsAppMode.Schedule)
        }),
        // Keyboard focus, as Tab leaves it: the link of the current row.
        scenes.settingsScene("settings-mode-focus", HsSettingsPages.mode, {
            prepare: () => sceneServer.sendState({ appMode: HsAppMode.Pomodoro }),
            ready: () => HsServerLink.appMode === HsAppMode.Pomodoro,
            act: () => {
                const row = scenes.object("settingsLoader").window.pages[0].list.itemAtIndex(2)
                for (let i = 0; i < row.children.length; ++i) {
                    if (row.children[i].objectName === "link")
                        row.children[i].forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }),
        scenes.settingsScene("settings-common", HsSettingsPages.common),
        scenes.settingsScene("settings-common-strict", HsSettingsPages.common, {
            prepare: () => scenes.setStrictMode(true),
            ready: () => scenes.strictModeIs(true)
        }),
        scenes.settingsScene("settings-common-focus", HsSettingsPages.common, {
            focus: true,
            act: () => scenes.findIn(scenes.object("settingsLoader").window.pages[HsSettingsPages.common],
                                     "nightModeSwitch").forceActiveFocus(Qt.TabFocusReason)
        }),
        scenes.settingsScene("settings-site-list", HsSettingsPages.siteList, {
            prepare: () => scenes.sendSites(scenes.manySites),
            ready: () => scenes.hasSites(scenes.manySites.length)
        }),
        scenes.settingsScene("settings-site-list-empty", HsSettingsPages.siteList, {
            prepare: () => scenes.sendSites([]),
            ready: () => scenes.hasSites(0)
        }),
        scenes.settingsScene("settings-site-list-invalid", HsSettingsPages.siteList, {
            prepare: () => scenes.sendSites(scenes.invalidSites),
            ready: () => scenes.hasSites(scenes.invalidSites.length)
        }),
        scenes.settingsScene("settings-site-list-removed", HsSettingsPages.siteList, {
            act: () => scenes.object("siteListPane").removeRow(1)
        }),
        scenes.settingsScene("settings-site-list-saved", HsSettingsPages.siteList, {
            act: () => scenes.object("settingsToast").show()
        }),
        // The result of an import that skipped lines.
        scenes.settingsScene("settings-site-list-imported", HsSettingsPages.siteList, {
            act: () => scenes.object("importResult").show(
                qsTranslate("HsSiteListFile", "%n sites added", "", 12) + ", "
                    + qsTranslate("HsSiteListFile", "%n lines skipped", "", 2),
                [qsTranslate("HsSiteListFile", "Line %1: %2 (%3)").arg(3).arg("ab")
                    .arg(qsTranslate("HsSiteListFile", "not a site address")),
                 qsTranslate("HsSiteListFile", "Line %1: %2 (%3)").arg(17).arg("news.example.org video.example.com")
                    .arg(qsTranslate("HsSiteListFile", "more than one address on the line"))])
        }),
        scenes.settingsScene("settings-site-list-question", HsSettingsPages.siteList, {
            prepare: () => scenes.sendSites(scenes.invalidSites),
            ready: () => scenes.hasSites(scenes.invalidSites.length),
            act: () => scenes.object("settingsLoader").changeTab(HsSettingsPages.mode)
        }),
        scenes.settingsScene("settings-schedule", HsSettingsPages.schedule, {
            prepare: () => scenes.sendIntervals(scenes.weekSchedule),
            ready: () => HsScheduleEditor.intervalModel.count === scenes.weekSchedule.length
        }),
        // Keyboard focus on a day of a row, then on the remove button of the next.
        scenes.settingsScene("settings-schedule-focus", HsSettingsPages.schedule, {
            prepare: () => scenes.sendIntervals(scenes.weekSchedule),
            ready: () => HsScheduleEditor.intervalModel.count === scenes.weekSchedule.length,
            act: () => {
                const row = scenes.object("settingsLoader").window.pages[3].list.itemAtIndex(0)
                row.children[0].children[1].children[0].children[2].forceActiveFocus(Qt.TabFocusReason)
            }
        }),
        scenes.settingsScene("settings-schedule-empty", HsSettingsPages.schedule),
        scenes.settingsScene("settings-schedule-overlap", HsSettingsPages.schedule, {
            prepare: () => scenes.sendIntervals(scenes.overlapping),
            ready: () => HsScheduleEditor.intervalModel.count === scenes.overlapping.length,
            act: () => {
                // As after an edit: Save stays enabled while the overlap is shown.
                scenes.object("scheduleEditor").scheduleWasChanged = true
                scenes.object("scheduleEditor").save()
            }
        }),
        // Schedule mode, and a row running now (Wednesday 10:15).
        scenes.settingsScene("settings-schedule-immediate", HsSettingsPages.schedule, {
            prepare: () => scenes.schedule([scenes.interval(10, 0, 11, 0, "3"), scenes.interval(14, 0, 15, 0, "35")]),
            ready: () => HsServerLink.appMode === HsAppMode.Schedule && HsScheduleEditor.intervalModel.count === 2,
            act: () => { scenes.object("scheduleEditor").scheduleWasChanged = true }
        }),
        scenes.settingsScene("settings-schedule-question", HsSettingsPages.schedule, {
            prepare: () => scenes.sendIntervals(scenes.overlapping),
            ready: () => HsScheduleEditor.intervalModel.count === scenes.overlapping.length,
            act: () => scenes.object("settingsLoader").changeTab(HsSettingsPages.mode)
        }),
        scenes.settingsScene("settings-pomodoro", HsSettingsPages.pomodoro),
        scenes.settingsScene("settings-statistics", HsSettingsPages.statistics, {
            prepare: () => scenes.showHistory(true, false)
        }),
        scenes.settingsScene("settings-statistics-month", HsSettingsPages.statistics, {
            prepare: () => scenes.showHistory(true, true)
        }),
        // Scrolled to its end: the sites tried most and the history's settings.
        scenes.settingsScene("settings-statistics-end", HsSettingsPages.statistics, {
            prepare: () => scenes.showHistory(true, false),
            // Bound: the rows below are laid out a moment later. The window goes with the scene.
            act: () => {
                const view = scenes.object("statisticsView")
                view.contentY = Qt.binding(() => view.contentHeight - view.height)
            }
        }),
        scenes.settingsScene("settings-statistics-empty", HsSettingsPages.statistics, {
            prepare: () => scenes.showHistory(false, false)
        }),
        scenes.settingsScene("settings-statistics-question", HsSettingsPages.statistics, {
            prepare: () => scenes.showHistory(true, false),
            act: () => scenes.object("statisticsPane").askToClear()
        }),
        scenes.settingsScene("settings-extensions", HsSettingsPages.extensions),
        scenes.settingsScene("settings-extensions-strict", HsSettingsPages.extensions, {
            prepare: () => scenes.setStrictMode(true),
            ready: () => scenes.strictModeIs(true)
        }),
        scenes.settingsScene("settings-about", HsSettingsPages.about),
        scenes.settingsScene("settings-about-no-tray", HsSettingsPages.about, {
            prepare: () => { scenes.object("settingsLoader").quitOffered = true }
        }),
        // A message without actions.
        scenes.settingsScene("settings-snackbar-message", HsSettingsPages.common, {
            act: () => scenes.object("settingsSnackbar").show(
                qsTranslate("HsSiteListPage", "Site %1 removed").arg("news.example.org"), "", "", false)
        }),
        {
            name: "new-version",
            window: "updateWindow",
            prepare: () => {
                const update = scenes.object("updateWindow")
                update.newVersion = "1.1.0"
                update.show()
            }
        }
    ]
}
