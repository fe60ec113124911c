// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell 1.0
import "qrc:/qml/Singletons"

Item {
    id: scene

    TestCase {
        id: test
        name: "MainWindow"
        when: windowShown

        property var window: null
        property int marker: 100

        function object(name) {
            return findChild(test.window, name)
        }

        function shown(name) {
            return test.object(name).visible
        }

        // Sends a state and waits until the link has applied it (a count text follows it).
        function serverSays(state, extensions) {
            sceneServer.sendState(state)
            test.marker += 1
            sceneServer.send("extensionCount-" + test.marker)
            tryCompare(HsServerLink, "extensionCount", test.marker)
            sceneServer.send("extensionCount-" + extensions)
            tryCompare(HsServerLink, "extensionCount", extensions)
        }

        function initTestCase() {
            tryCompare(HsServerLink, "connected", true, 5000)
            test.window = Qt.createComponent("qrc:/qml/main.qml").createObject(null)
            verify(test.window)
            tryCompare(test.window, "visible", true)
            // The splash covers the window for its first second; the layers load behind it,
            // after the first frame.
            verify(test.shown("splashScreen"))
            tryVerify(() => test.window.layers !== null, 2000)
            animationClock.skip(1000)
            tryCompare(test.object("splashScreen"), "visible", false)
        }

        function cleanupTestCase() {
            test.window.destroy()
        }

        function init() {
            sceneServer.start()
            tryCompare(HsServerLink, "connected", true, 5000)
            sceneClock.setLocal("2026-03-04T10:15:00")
            HsPomodoroManager.reset()
            HsConfig.noUpdateVersion = "0.0.0"
            test.serverSays({ appMode: HsAppMode.Manual, unblockTime: 0, intervalList: [],
                              blockList: { isWhite: false, sites: ["news.example.org"] } }, 1)
            test.object("settingsLoader").setShown(false)
            HsServerKeeper.set_starting(false)
            HsServerKeeper.set_failure("")
            test.object("updateWindow").visible = false
            tryVerify(() => test.object("settingsLoader").window === null)
        }

        function test_layers_follow_the_server() {
            verify(test.shown("homeView"))
            verify(test.shown("settingsButton") && test.shown("modeButton"))
            verify(!test.shown("noExtensionButton"))
            compare(test.window.height, 348)

            // Empty site list, no extension: the placeholder and the no-extension button only.
            test.serverSays({ blockList: { isWhite: false, sites: [] } }, 0)
            verify(test.shown("siteListPlaceholder"))
            verify(!test.shown("homeView"))
            verify(!test.shown("settingsButton") && !test.shown("modeButton"))
            verify(test.shown("noExtensionButton"))

            // A block covers it, in the short window.
            test.serverSays({ unblockTime: HsUtils.secsSinceEpochUTC() + 600 }, 0)
            verify(test.shown("blockScreen"))
            compare(test.window.height, 170)
            compare(test.window.maximumHeight, 170)
            verify(!test.shown("noExtensionButton"))

            // The link drops: the no-server screen over everything, in the tall window.
            sceneServer.stop()
            tryCompare(HsServerLink, "connected", false)
            verify(test.shown("noServerScreen"))
            compare(test.window.height, 348)
            verify(!test.shown("noExtensionButton"))
            sceneServer.start()
            tryCompare(HsServerLink, "connected", true, 5000)
            verify(!test.shown("noServerScreen"))
            compare(test.window.height, 170)

            test.serverSays({ unblockTime: 0, blockList: { isWhite: false, sites: ["news.example.org"] } }, 1)
            verify(!test.shown("blockScreen"))
            verify(test.shown("homeView"))
            compare(test.window.height, 348)
        }

        function test_home_page_follows_the_mode() {
            const view = test.object("homeView")
            test.serverSays({ appMode: HsAppMode.Pomodoro }, 1)
            compare(view.currentIndex, 2)
            verify(test.object("pomodoroPane").enabled)
            verify(!test.object("timerPane").enabled)
            // Schedule mode with no schedule at all: its own "Go to Settings" stands in for the buttons.
            test.serverSays({ appMode: HsAppMode.Schedule }, 1)
            compare(view.currentIndex, 1)
            verify(test.object("schedulePane").placeholderVisible)
            verify(!test.shown("settingsButton") && !test.shown("modeButton"))
        }

        function openTodayPopup() {
            test.serverSays({ appMode: HsAppMode.Schedule,
                              intervalList: [{ start: 43200, end: 46800, days: "3" }] }, 0)
            const pane = test.object("schedulePane")
            mouseClick(findChild(pane, "nextBlockButton"))
            animationClock.skip(300)
            tryCompare(findChild(pane, "todayPopup"), "opened", true)
            return findChild(pane, "todayPopup")
        }

        function test_today_popup_dims_the_round_buttons() {
            const popup = test.openTodayPopup()
            for (const name of ["settingsButton", "modeButton", "noExtensionButton"])
                compare(test.object(name).opacity, 0.5)
            // Another mode's page: the popup closes.
            test.serverSays({ appMode: HsAppMode.Manual }, 0)
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
            compare(test.object("settingsButton").opacity, 1)
        }

        // The press outside that closes the popup is not lost: it presses what lies under it.
        function test_press_outside_the_today_popup_also_acts() {
            const popup = test.openTodayPopup()
            mouseClick(test.object("modeButton"))
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
            tryCompare(test.object("settingsLoader"), "shown", true)
            compare(test.object("settingsLoader").currentTab, 0)
        }

        function test_escape_closes_the_today_popup() {
            const popup = test.openTodayPopup()
            keyClick(Qt.Key_Escape)
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
        }

        function test_sites_arriving_run_the_schedule_start_check() {
            test.serverSays({ appMode: HsAppMode.Schedule, blockList: { isWhite: false, sites: [] },
                              intervalList: [{ start: 36000, end: 39600, days: "3" }] }, 1)
            const countdown = findChild(test.object("schedulePane"), "countdown")
            countdown.stop()
            test.serverSays({ blockList: { isWhite: false, sites: ["news.example.org"] } }, 1)
            tryVerify(() => countdown.running)
            // And when the list empties again, the check stops it behind the placeholder.
            test.serverSays({ blockList: { isWhite: false, sites: [] } }, 1)
            verify(test.shown("siteListPlaceholder"))
            tryVerify(() => !countdown.running)
            wait(50)
            verify(!countdown.running)
        }

        // The countdown is this page's own: a mode chosen elsewhere, or the page leaving the
        // screen, ends it before it could bring Schedule back.
        function test_schedule_countdown_ends_when_the_mode_changes() {
            test.serverSays({ appMode: HsAppMode.Schedule, intervalList: [{ start: 36000, end: 39600, days: "3" }] }, 1)
            const pane = test.object("schedulePane")
            const countdown = findChild(pane, "countdown")
            pane.startBlockTimer()
            verify(countdown.running)
            HsServerLink.appMode = HsAppMode.Manual
            verify(!countdown.running)
            tryCompare(test.object("homeView"), "currentIndex", HsAppMode.Manual)
            wait(1200)
            compare(HsServerLink.appMode, HsAppMode.Manual)
        }

        // The home page under the veil is on screen: its time keeps counting.
        function test_time_left_refreshes_under_the_veil() {
            test.serverSays({ appMode: HsAppMode.Schedule, intervalList: [{ start: 43200, end: 46800, days: "3" }] }, 1)
            const box = findChild(test.object("schedulePane"), "idleTimeBox")
            compare(box.time, "01:45:01")
            test.object("settingsLoader").showHide()
            tryCompare(test.object("settingsVeil"), "visible", true)
            sceneClock.setLocal("2026-03-04T10:16:00")
            tryCompare(box, "time", "01:44:01", 3000)
        }

        function test_no_server_screen_says_what_is_done_data() {
            return [
                { tag: "nothing to do", starting: false, failure: "",
                  text: "Can't connect to server part, it could be \nblocked by firewall" },
                { tag: "starting", starting: true, failure: "", text: "Starting the server…" },
                { tag: "failed", starting: false, failure: "Failed to run server: The address is in use",
                  text: "The server did not start:\nFailed to run server: The address is in use" },
            ]
        }

        function test_no_server_screen_says_what_is_done(data) {
            sceneServer.stop()
            tryCompare(HsServerLink, "connected", false)
            HsServerKeeper.set_starting(data.starting)
            HsServerKeeper.set_failure(data.failure)
            verify(test.shown("noServerScreen"))
            compare(test.object("noServerText").text, data.text)
        }

        function test_round_buttons_open_the_settings_data() {
            return [
                { tag: "settings in Timer mode", button: "settingsButton", mode: HsAppMode.Manual,
                  tab: HsSettingsPages.siteList },
                { tag: "settings in Pomodoro mode", button: "settingsButton", mode: HsAppMode.Pomodoro,
                  tab: HsSettingsPages.pomodoro },
                { tag: "mode", button: "modeButton", mode: HsAppMode.Manual, tab: HsSettingsPages.mode },
                { tag: "no extension", button: "noExtensionButton", mode: HsAppMode.Manual,
                  tab: HsSettingsPages.extensions },
            ]
        }

        function test_round_buttons_open_the_settings(data) {
            test.serverSays({ appMode: data.mode }, 0)
            const settings = test.object("settingsLoader")
            const button = test.object(data.button)
            compare(button.Accessible.name, button.toolTipText)
            // The settings window is made when it is first opened.
            compare(settings.window, null)
            mouseClick(button)
            // A window's visibility reaches the bindings a moment later.
            tryCompare(settings, "shown", true)
            compare(settings.currentTab, data.tab)
            tryCompare(test.object("settingsVeil"), "visible", true)
            verify(!test.object("homeView").enabled)
            // The buttons lie above the veil: a second click closes the window again, and it
            // is let go.
            mouseClick(button)
            tryCompare(settings, "shown", false)
            tryCompare(test.object("settingsVeil"), "visible", false)
            tryCompare(settings, "window", null)
        }

        function test_site_list_placeholder_opens_the_site_list() {
            test.serverSays({ blockList: { isWhite: false, sites: [] } }, 1)
            mouseClick(test.object("siteListGoToSettings"))
            tryCompare(test.object("settingsLoader"), "shown", true)
            compare(test.object("settingsLoader").currentTab, 2)
        }

        function test_block_messages_data() {
            return [
                { tag: "timer, enabled", mode: HsAppMode.Manual, end: 5400,
                  text: "Timer mode.\nLock enabled.\n10:15 - 11:45" },
                { tag: "schedule, enabled", mode: HsAppMode.Schedule, end: 60,
                  text: "Schedule mode.\nLock enabled.\n10:15 - 10:16" },
                { tag: "pomodoro, enabled", mode: HsAppMode.Pomodoro, end: 1500, pomodoro: true,
                  text: "Pomodoro mode (1/16).\nLock enabled.\n10:15 - 10:40" },
                { tag: "timer, disabled", mode: HsAppMode.Manual, end: 0, text: "Timer mode.\nLock disabled." },
                { tag: "pomodoro, disabled", mode: HsAppMode.Pomodoro, end: 0, pomodoro: true,
                  text: "Pomodoro mode (1/16).\nLock disabled." },
            ]
        }

        function test_block_messages(data) {
            if (data.pomodoro)
                HsPomodoroManager.start()
            test.serverSays({ appMode: data.mode, unblockTime: data.end ? HsUtils.secsSinceEpochUTC() + data.end : 0 }, 1)
            compare(test.window.blockMessage(), data.text)
        }

        function test_new_version_unless_skipped() {
            const update = test.object("updateWindow")
            HsConfig.noUpdateVersion = "3.1.0"
            HsConfig.newVersion("3.1.0")
            verify(!update.visible)
            HsConfig.newVersion("3.2.0")
            tryCompare(update, "visible", true)
            compare(update.newVersion, "3.2.0")
        }

        function test_close_keeps_the_program_and_the_place() {
            test.window.x = 40
            test.window.y = 30
            test.window.close()
            compare(test.window.savedX, 40)
            compare(test.window.savedY, 30)
            // No tray here: the window is minimised rather than hidden.
            verify(test.window.visible)
            tryCompare(test.window, "visibility", Window.Minimized)
            test.window.x = 200
            test.window.showWindow()
            tryCompare(test.window, "visibility", Window.Windowed)
            compare(test.window.x, 40)
        }
    }
}
