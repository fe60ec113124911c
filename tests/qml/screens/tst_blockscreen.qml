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
    height: 170

    Component {
        id: screenComponent
        HsBlockScreen {
            width: scene.width
            height: scene.height
            visible: HsServerLink.unblockTime > 0
        }
    }

    // Each length the pomodoro timer's break takes, in order.
    SignalSpy {
        id: breakTimes
        target: HsPomodoroManager
        signalName: "breakTimeChanged"
    }

    TestCase {
        id: test
        name: "HsBlockScreen"
        when: windowShown

        property var screen: null
        // What the server link sent about the mode and the block, in order.
        readonly property var sent: sceneServer.received.filter(t => t.startsWith("switchMode-") || t.startsWith("block-"))

        function now() {
            return HsUtils.secsSinceEpochUTC()
        }

        function initTestCase() {
            tryCompare(HsServerLink, "connected", true, 5000)
        }

        function init() {
            sceneClock.setLocal("2026-03-04T10:15:00")
            HsServerLink.appMode = HsAppMode.Manual
            HsServerLink.unblockTime = 0
            HsPomodoroManager.reset()
            sceneServer.clearReceived()
            test.screen = createTemporaryObject(screenComponent, scene)
            verify(test.screen)
            // The clock is driven by the test.
            findChild(test.screen, "blockClock").running = false
        }

        function cleanup() {
            HsServerLink.unblockTime = 0
            HsConfig.localeIndex = 0
            sceneSystem.setSystemLayer(false)
            HsExtensionManager.checkInstalled()
        }

        function text(name) {
            return findChild(test.screen, name).text
        }

        function startBlock(seconds) {
            HsServerLink.unblockTime = test.now() + seconds
            verify(test.screen.visible)
        }

        function ticks(count) {
            for (let i = 0; i < count; ++i)
                test.screen.tick()
        }

        // The browsers the block does not reach are named in the top margin, above the title.
        function test_uncovered_browsers_line() {
            test.startBlock(100)
            const line = findChild(test.screen, "uncoveredLine")
            compare(HsExtensionManager.coverage.uncovered, [])
            verify(!line.visible)
            test.screen.uncoveredBrowsers = ["Firefox", "Chromium"]
            verify(line.visible)
            compare(line.text, "Not blocked in Firefox, Chromium")
            const title = findChild(test.screen, "blockTitle")
            verify(line.mapToItem(test.screen, 0, line.height).y <= title.mapToItem(test.screen, 0, 0).y)
            verify(line.mapToItem(test.screen, 0, 0).y >= 0)
        }

        // With strict mode's system layer the question says that the sites go three minutes
        // later still, all of it inside the window in either language.
        function test_system_layer_at_the_question() {
            test.startBlock(100)
            test.screen.confirmationDialog = true
            const line = findChild(test.screen, "systemLayerWait")
            verify(!line.visible)
            verify(sceneSystem.setSystemLayer(true))
            HsExtensionManager.checkInstalled()
            tryVerify(() => line.visible, 3000)
            verify(line.text.indexOf("three minutes later") > 0)
            const title = findChild(test.screen, "confirmationTitle")
            const yes = findChild(test.screen, "yesTile")
            for (const language of [0, 1]) {
                HsConfig.localeIndex = language
                tryVerify(() => !isPolishScheduled(title.parent))
                const topLeft = line.mapToItem(test.screen, 0, 0)
                verify(topLeft.x >= 0 && topLeft.x + line.width <= test.screen.width)
                verify(title.mapToItem(test.screen, 0, 0).y >= 0)
                verify(yes.mapToItem(test.screen, 0, yes.height).y <= test.screen.height)
            }
            verify(line.text.indexOf("на три минуты позже") > 0)
        }

        function test_countdown_wait_question_and_no() {
            test.startBlock(100)
            compare(test.text("blockTitle"), "Timer mode, time to unlock:")
            compare(test.text("blockTime"), "00:01:40")
            sceneClock.advance(1)
            test.ticks(1)
            compare(test.text("blockTime"), "00:01:39")

            mouseClick(findChild(test.screen, "unlockAction"))
            verify(test.screen.waitForPrematureUnlock)
            compare(test.text("blockTitle"), "Time to premature unlock:")
            compare(test.text("blockTime"), "00:03:00")
            compare(Qt.colorEqual(findChild(test.screen, "blockTime").color, HsStyle.accentText), true)
            compare(findChild(test.screen, "unlockAction").Accessible.name, "Cancel")

            test.ticks(179)
            compare(test.text("blockTime"), "00:00:01")
            verify(!test.screen.confirmationDialog)
            test.ticks(1)
            verify(test.screen.confirmationDialog)
            verify(findChild(test.screen, "confirmationView").visible)
            verify(!findChild(test.screen, "countdownView").visible)

            // "No": back to the countdown, and the whole wait again next time.
            mouseClick(findChild(test.screen, "noTile"))
            verify(!test.screen.confirmationDialog)
            verify(!test.screen.waitForPrematureUnlock)
            verify(findChild(test.screen, "countdownView").visible)
            mouseClick(findChild(test.screen, "unlockAction"))
            compare(test.screen.timeLeftToPrematureUnlock, 180)
            compare(test.sent, [])
        }

        function test_cancel_restarts_the_wait() {
            test.startBlock(3600)
            mouseClick(findChild(test.screen, "unlockAction"))
            test.ticks(30)
            compare(test.screen.timeLeftToPrematureUnlock, 150)
            mouseClick(findChild(test.screen, "unlockAction"))
            verify(!test.screen.waitForPrematureUnlock)
            compare(test.text("blockTitle"), "Timer mode, time to unlock:")
            compare(findChild(test.screen, "unlockAction").Accessible.name, "Unlock")
            mouseClick(findChild(test.screen, "unlockAction"))
            compare(test.screen.timeLeftToPrematureUnlock, 180)
        }

        // What holds the focus shows a ring, and nothing else does.
        function ringShown(name) {
            return findChild(findChild(test.screen, name), "focusRing").visible
        }

        function test_keyboard_path() {
            test.startBlock(3600)
            verify(findChild(test.screen, "countdownView").activeFocus)
            verify(!test.ringShown("unlockAction"))
            keyClick(Qt.Key_Tab)
            verify(findChild(test.screen, "unlockAction").activeFocus)
            verify(test.ringShown("unlockAction"))
            keyClick(Qt.Key_Space)
            verify(test.screen.waitForPrematureUnlock)
            test.ticks(180)
            verify(findChild(test.screen, "confirmationView").activeFocus)
            verify(!test.ringShown("noTile") && !test.ringShown("yesTile"))
            keyClick(Qt.Key_Tab)
            verify(findChild(test.screen, "noTile").activeFocus)
            verify(test.ringShown("noTile") && !test.ringShown("yesTile"))
            keyClick(Qt.Key_Tab)
            verify(findChild(test.screen, "yesTile").activeFocus)
            verify(!test.ringShown("noTile") && test.ringShown("yesTile"))
            keyClick(Qt.Key_Space)
            tryCompare(sceneServer, "lastReceived", "block-0")
        }

        function test_yes_ends_in_timer_mode_data() {
            return [
                { tag: "Schedule", mode: HsAppMode.Schedule, title: "Schedule mode, time to unlock:" },
                { tag: "Pomodoro", mode: HsAppMode.Pomodoro, title: "Pomodoro mode (1/16):" },
            ]
        }

        function test_yes_ends_in_timer_mode(data) {
            if (data.mode === HsAppMode.Pomodoro)
                HsPomodoroManager.start()
            HsServerLink.appMode = data.mode
            tryCompare(sceneServer, "lastReceived", "switchMode-" + data.mode)
            sceneServer.clearReceived()
            test.startBlock(600)
            compare(test.text("blockTitle"), data.title)

            test.screen.confirmationDialog = true
            breakTimes.clear()
            mouseClick(findChild(test.screen, "yesTile"))
            verify(!test.screen.confirmationDialog)
            compare(HsServerLink.appMode, HsAppMode.Manual)
            tryCompare(test, "sent", ["switchMode-0", "block-0"])
            // The pomodoro timer was told that the work period ended: its break has begun, and
            // the switch to Timer mode has paused it.
            if (data.mode === HsAppMode.Pomodoro) {
                compare(breakTimes.signalArguments.map(values => values[0]), [HsPomodoroManager.shortBreak, 0])
                verify(HsPomodoroManager.isActive)
            } else {
                compare(breakTimes.count, 0)
            }
        }

        function test_block_ending_drops_wait_and_question() {
            test.startBlock(20)
            mouseClick(findChild(test.screen, "unlockAction"))
            test.ticks(5)
            // The end has passed before the server cleared the block.
            sceneClock.advance(25)
            test.ticks(1)
            verify(!test.screen.waitForPrematureUnlock)
            compare(test.text("blockTime"), "-00:00:05")
            verify(!test.screen.confirmationDialog)

            test.screen.confirmationDialog = true
            HsServerLink.unblockTime = 0
            verify(!test.screen.visible)
            // The next block starts clean.
            test.startBlock(600)
            verify(!test.screen.confirmationDialog)
            verify(!test.screen.waitForPrematureUnlock)
            verify(findChild(test.screen, "countdownView").visible)
            compare(test.text("blockTime"), "00:10:00")
        }
    }
}
