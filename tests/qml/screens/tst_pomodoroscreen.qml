// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell 1.0
import "qrc:/qml/MainWindow"

Item {
    id: scene
    width: 363
    height: 348

    Component {
        id: paneComponent
        HsPomodoroScreen {
            width: scene.width
            height: scene.height
        }
    }

    TestCase {
        id: test
        name: "HomePomodoroScreen"
        when: windowShown

        property var pane: null
        // The mode a test found, put back after it.
        property int modeBefore: HsAppMode.Manual

        function init() {
            test.modeBefore = HsServerLink.appMode
            HsPomodoroManager.reset()
            test.pane = createTemporaryObject(paneComponent, scene)
            verify(test.pane)
        }

        function cleanup() {
            HsServerLink.appMode = test.modeBefore
            HsConfig.localeIndex = 0
            HsPomodoroManager.savePomodoroSettings(25, 5, 30, 16, 4)
        }

        function text(name) {
            return findChild(test.pane, name).text
        }

        function test_start_break_and_skip() {
            verify(findChild(test.pane, "startView").visible)
            verify(!findChild(test.pane, "breakView").visible)
            compare(test.text("pomodoroCount"), "16 pomodoro")

            mouseClick(findChild(test.pane, "pomodoroStartButton"))
            compare(HsPomodoroManager.currentIndex, 1)
            // Working: the start view still shows, with the pomodoros left.
            verify(findChild(test.pane, "startView").visible)
            compare(test.text("pomodoroCount"), "15 pomodoro")

            HsPomodoroManager.start(false)
            verify(findChild(test.pane, "breakView").visible)
            verify(!findChild(test.pane, "startView").visible)
            compare(findChild(test.pane, "breakView").children[0].children[0].text, "Short break:")
            // Minutes and seconds, ticking: "00:05" would read as five seconds.
            compare(test.text("breakTime"), "05:00")
            compare(test.text("breakCounter"), "1/16")
            tryVerify(() => ["04:59", "04:58"].indexOf(test.text("breakTime")) >= 0, 3000)

            mouseClick(findChild(test.pane, "skipButton"))
            compare(HsPomodoroManager.currentIndex, 2)
            verify(findChild(test.pane, "startView").visible)
        }

        // Under an hour as minutes and seconds, an hour or more as hours and minutes.
        function test_long_break_data() {
            return [
                { tag: "45 min", minutes: 45, shown: "45:00" },
                { tag: "59 min", minutes: 59, shown: "59:00" },
                { tag: "60 min", minutes: 60, shown: "01:00" },
                { tag: "90 min", minutes: 90, shown: "01:30" },
            ]
        }

        function test_long_break(data) {
            HsPomodoroManager.savePomodoroSettings(25, 5, data.minutes, 16, 1)
            HsPomodoroManager.start()
            HsPomodoroManager.start(false)
            compare(findChild(test.pane, "breakView").children[0].children[0].text, "Long break:")
            compare(test.text("breakTime"), data.shown)
        }

        function test_paused_break_shows_the_start_view() {
            HsPomodoroManager.start()
            HsPomodoroManager.start(false)
            // The server tells of another mode, which pauses the break.
            tryCompare(HsServerLink, "connected", true, 5000)
            const mode = HsServerLink.appMode === HsAppMode.Schedule ? HsAppMode.Manual : HsAppMode.Schedule
            sceneServer.sendState({ appMode: mode })
            tryCompare(HsServerLink, "appMode", mode)
            verify(HsPomodoroManager.isActive)
            verify(findChild(test.pane, "startView").visible)
        }

        function test_focus_goes_to_the_shown_button() {
            test.pane.forceActiveFocus()
            verify(findChild(test.pane, "pomodoroStartButton").activeFocus)
            HsPomodoroManager.start()
            HsPomodoroManager.start(false)
            scene.forceActiveFocus()
            test.pane.forceActiveFocus()
            verify(findChild(test.pane, "skipButton").activeFocus)
        }

        function test_count_plural_forms_data() {
            return [
                { tag: "1", count: 2, index: 1, ru: "1 помидор" },
                { tag: "3", count: 3, index: 0, ru: "3 помидора" },
                { tag: "11", count: 11, index: 0, ru: "11 помидоров" },
                { tag: "22", count: 22, index: 0, ru: "22 помидора" },
                { tag: "25", count: 25, index: 0, ru: "25 помидоров" },
            ]
        }

        function test_count_plural_forms(data) {
            HsPomodoroManager.savePomodoroSettings(25, 5, 30, data.count, 2)
            if (data.index)
                HsPomodoroManager.start()
            compare(test.text("pomodoroCount"), data.tag + " pomodoro")
            HsConfig.localeIndex = 1
            compare(test.text("pomodoroCount"), data.ru)
        }
    }
}
