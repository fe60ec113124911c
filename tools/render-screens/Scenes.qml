import QtQml
import CorvantisHushwell 1.0

// The states render-screens draws, in order. Each scene has a `name` (the file name), the
// `window` it draws ("main", or the object name of another window of the main scene), and
// `prepare`, which sets the state up from the common one (`reset`). Optional: `ready`, a
// condition polled before the picture is taken, and `then`, run once it holds.
//
// The clock stands at Wednesday 2026-03-04, 10:15 (UTC), and sceneServer stands in for
// hushwell-server. Settings pages are further scenes with window "settingsWindow".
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

    // Called while the server link is up: no block, Timer mode, two sites, one extension.
    function reset() {
        sceneClock.setLocal("2026-03-04T10:15:00")
        pomodoroManager.reset()
        scenes.object("splashScreen").opacity = 0
        scenes.object("todayPopup").close()
        scenes.object("settingsWindow").visible = false
        scenes.object("updateWindow").visible = false
        scenes.object("timerPane").setTime(90)
        sceneServer.sendState({ appMode: HsAppMode.Manual, unblockTime: 0, intervalList: [], blockList: scenes.sites })
        sceneServer.send("extensionCount-1")
    }

    function resetDone() {
        const list = clientManager.blockList
        return clientManager.unblockTime === 0 && clientManager.appMode === HsAppMode.Manual
                && clientManager.extensionCount === 1 && !!list && list.sites.length === scenes.sites.sites.length
                && clientManager.todayList.length === 0
    }

    function block(mode) {
        sceneServer.sendState({ appMode: mode, unblockTime: utils.secsSinceEpochUTC() + 5400 })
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

    readonly property var list: [
        {
            name: "splash",
            prepare: () => { scenes.object("splashScreen").opacity = 1 }
        },
        {
            name: "no-server",
            prepare: () => sceneServer.stop(),
            ready: () => !clientManager.connected
        },
        {
            name: "site-list-empty",
            prepare: () => {
                sceneServer.sendState({ blockList: { isWhite: false, sites: [] } })
                sceneServer.send("extensionCount-0")
            },
            ready: () => clientManager.extensionCount === 0
        },
        {
            name: "timer-pane",
            prepare: () => {}
        },
        {
            name: "timer-pane-widest",
            prepare: () => { scenes.object("timerPane").setTime(23 * 60 + 58) }
        },
        {
            name: "block-countdown-timer",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => clientManager.unblockTime > 0
        },
        {
            name: "block-countdown-schedule",
            prepare: () => scenes.block(HsAppMode.Schedule),
            ready: () => clientManager.unblockTime > 0
        },
        {
            name: "block-countdown-pomodoro",
            prepare: () => {
                pomodoroManager.start()
                scenes.block(HsAppMode.Pomodoro)
            },
            ready: () => clientManager.unblockTime > 0
        },
        {
            name: "block-overdue",
            prepare: () => sceneServer.sendState({ unblockTime: utils.secsSinceEpochUTC() - 5 }),
            ready: () => clientManager.unblockTime > 0
        },
        {
            name: "block-waiting",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => clientManager.unblockTime > 0,
            then: () => { scenes.object("blockScreen").timeLeftToPrematureUnlock = 150 }
        },
        {
            name: "block-confirmation",
            prepare: () => scenes.block(HsAppMode.Manual),
            ready: () => clientManager.unblockTime > 0,
            then: () => { scenes.object("blockScreen").confirmationDialog = true }
        },
        {
            name: "schedule-idle",
            prepare: () => scenes.schedule(scenes.laterToday),
            ready: () => clientManager.todayList.length === 7
        },
        {
            name: "schedule-today-popup",
            prepare: () => scenes.schedule(scenes.laterToday),
            ready: () => clientManager.todayList.length === 7,
            then: () => scenes.object("todayPopup").open()
        },
        {
            name: "schedule-countdown",
            prepare: () => scenes.schedule([scenes.interval(10, 0, 11, 0, "3")].concat(scenes.laterToday)),
            ready: () => clientManager.todayList.length === 7,
            then: () => scenes.object("schedulePane").startBlockTimer()
        },
        {
            name: "schedule-none",
            prepare: () => scenes.schedule([]),
            ready: () => clientManager.appMode === HsAppMode.Schedule
        },
        {
            name: "schedule-tomorrow",
            prepare: () => scenes.schedule([scenes.interval(9, 0, 10, 0, "4")]),
            ready: () => clientManager.daysToNextBlock === 1
        },
        {
            name: "schedule-in-2-days",
            prepare: () => scenes.schedule([scenes.interval(9, 0, 10, 0, "5")]),
            ready: () => clientManager.daysToNextBlock === 2
        },
        {
            name: "schedule-in-3-days",
            prepare: () => scenes.schedule([scenes.interval(9, 0, 10, 0, "6")]),
            ready: () => clientManager.daysToNextBlock === 3
        },
        {
            name: "schedule-in-7-days",
            prepare: () => scenes.schedule([scenes.interval(8, 0, 9, 0, "3")]),
            ready: () => clientManager.daysToNextBlock === 7
        },
        {
            name: "pomodoro-start",
            prepare: () => sceneServer.sendState({ appMode: HsAppMode.Pomodoro }),
            ready: () => clientManager.appMode === HsAppMode.Pomodoro
        },
        {
            name: "pomodoro-break",
            prepare: () => {
                sceneServer.sendState({ appMode: HsAppMode.Pomodoro })
                pomodoroManager.start()
                pomodoroManager.start(false)
            },
            ready: () => clientManager.appMode === HsAppMode.Pomodoro
        },
        {
            name: "settings-open",
            prepare: () => { scenes.object("settingsWindow").visible = true }
        },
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
