// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "qrc:/qml/MainWindow"

Item {
    id: scene
    width: 363
    height: 348

    Component {
        id: paneComponent
        HsTimerScreen {
            width: scene.width
            height: scene.height
        }
    }

    // Something else to hold the focus.
    Rectangle {
        id: elsewhere
        activeFocusOnTab: true
        width: 1
        height: 1
    }

    TestCase {
        id: test
        name: "HsTimerScreen"
        when: windowShown

        property var pane: null

        function initTestCase() {
            tryCompare(HsServerLink, "connected", true, 5000)
        }

        function init() {
            test.pane = createTemporaryObject(paneComponent, scene)
            verify(test.pane)
        }

        function quick(label) {
            const buttons = findChild(test.pane, "quickChoices")
            for (let i = 0; i < buttons.children.length; ++i) {
                if (buttons.children[i].text === label)
                    return buttons.children[i]
            }
            return null
        }

        function test_limits_follow_the_hours() {
            const hours = test.pane.hours
            const minutes = test.pane.minutes
            hours.value = 24
            compare(minutes.value, 0)
            compare(minutes.to, 0)
            minutes.increase()
            compare(minutes.value, 0)

            hours.value = 0
            compare(minutes.from, 1)
            compare(minutes.value, 1)
            minutes.decrease()
            compare(minutes.value, 1)
            hours.decrease()
            compare(hours.value, 0)
        }

        function test_quick_choices_data() {
            return [
                { tag: "00:30", hours: 0, minutes: 30 },
                { tag: "01:00", hours: 1, minutes: 0 },
                { tag: "01:30", hours: 1, minutes: 30 },
                { tag: "02:00", hours: 2, minutes: 0 },
                { tag: "03:00", hours: 3, minutes: 0 },
            ]
        }

        function test_quick_choices(data) {
            // From the far ends of the range, where the limits move.
            test.pane.hours.value = data.hours === 0 ? 24 : 0
            const button = test.quick(data.tag)
            verify(button)
            mouseClick(button)
            compare(test.pane.hours.value, data.hours)
            compare(test.pane.minutes.value, data.minutes)
        }

        function test_typed_values_keep_to_the_patterns() {
            const hoursField = test.pane.hours.textField
            hoursField.forceActiveFocus()
            hoursField.selectAll()
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_5)
            compare(test.pane.hours.value, 2)
            hoursField.selectAll()
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_4)
            compare(test.pane.hours.value, 24)
            compare(test.pane.minutes.value, 0)

            test.pane.hours.value = 1
            const minutesField = test.pane.minutes.textField
            minutesField.forceActiveFocus()
            minutesField.selectAll()
            keyClick(Qt.Key_6)
            keyClick(Qt.Key_0)
            compare(test.pane.minutes.value, 59)
            minutesField.selectAll()
            keyClick(Qt.Key_7)
            keyClick(Qt.Key_0)
            compare(test.pane.minutes.value, 7)
        }

        function test_start_asks_for_the_chosen_end() {
            test.pane.setTime(125)
            sceneServer.clearReceived()
            mouseClick(findChild(test.pane, "startButton"))
            tryCompare(sceneServer, "lastReceived", "block-" + (HsUtils.secsSinceEpochUTC() + 125 * 60))
            // The mode is left alone.
            verify(!sceneServer.received.some(t => t.startsWith("switchMode-")))
        }

        function test_hours_box_takes_the_focus_back() {
            test.pane.minutes.textField.forceActiveFocus()
            elsewhere.forceActiveFocus()
            test.pane.forceActiveFocus()
            verify(test.pane.hours.textField.activeFocus)
        }
    }
}
