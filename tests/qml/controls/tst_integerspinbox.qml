// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import "qrc:/qml/SpecialControls"

Item {
    id: scene
    width: 400
    height: 200

    Component {
        id: boxComponent
        HsIntegerSpinBox {}
    }

    TestCase {
        name: "HsIntegerSpinBox"
        when: windowShown

        function makeBox(properties) {
            const box = createTemporaryObject(boxComponent, scene, properties)
            verify(box)
            return box
        }

        function test_left_arrow_at_from_does_nothing() {
            const box = makeBox({ from: 1, to: 10, value: 1 })
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"valueChangedByUser\" }", scene)
            spy.target = box
            const left = findChild(box, "leftButton")
            mouseClick(left)
            compare(box.value, 1)
            compare(spy.count, 0)
            verify(findChild(left, "normalImage").source.toString().endsWith("/icons/Arrow_right_disable.svg"))
            verify(!findChild(findChild(box, "rightButton"), "normalImage").source.toString().endsWith("_disable.svg"))

            mouseClick(findChild(box, "rightButton"))
            compare(box.value, 2)
            compare(spy.count, 1)
        }

        function test_steps_stop_at_the_limit() {
            const box = makeBox({ from: 0, to: 12, value: 10, stepSize: 5 })
            box.increase()
            compare(box.value, 12)
            box.increase()
            compare(box.value, 12)
            box.value = 2
            box.decrease()
            compare(box.value, 0)
        }

        function test_limits_pull_the_value_only_when_they_move() {
            const box = makeBox({ from: 0, to: 59, value: 30 })
            box.to = 20
            compare(box.value, 20)
            box.from = 25
            compare(box.value, 25)
            box.value = 99
            compare(box.value, 99)
        }

        function test_holding_accelerates_and_release_resets() {
            const box = makeBox({ from: 0, to: 59, value: 0 })
            const seen = []
            box.valueChanged.connect(() => seen.push(box.value))
            const right = findChild(box, "rightButton")

            mousePress(right)
            // Half a second's hold, then a step every 120 ms: 19 steps in under three seconds.
            animationClock.skip(3000)
            tryCompare(box, "value", 59)
            // The last step of 5 stops at the limit; afterwards nothing changes.
            animationClock.skip(300)
            mouseRelease(right)

            const expected = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 59]
            compare(seen, expected)
            compare(box.stepSize, 1)
            compare(box.consecutiveSteps, 0)
            compare(box.value, 59)
        }

        function test_release_after_repeat_does_not_step_again() {
            const box = makeBox({ from: 0, to: 59, value: 0 })
            const right = findChild(box, "rightButton")
            mousePress(right)
            // The first repeated step comes after half a second, the next 120 ms later.
            animationClock.skip(550)
            tryCompare(box, "value", 1)
            const atRelease = box.value
            mouseRelease(right)
            animationClock.skip(200)
            compare(box.value, atRelease)
            compare(box.stepSize, 1)
        }

        function test_focused_arrow_steps_by_key() {
            const box = makeBox({ from: 0, to: 10, value: 3 })
            const right = findChild(box, "rightButton")
            right.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(box.value, 5)
            keyClick(Qt.Key_Escape)
            verify(!right.activeFocus)
        }

        function test_typing_is_clamped_data() {
            return [
                { tag: "above to", keys: [Qt.Key_9, Qt.Key_9], expected: "59" },
                { tag: "below from", keys: [Qt.Key_0], expected: "1" },
                { tag: "inside", keys: [Qt.Key_4, Qt.Key_2], expected: "42" },
            ]
        }
        function test_typing_is_clamped(data) {
            const box = makeBox({ from: 1, to: 59, value: 5 })
            const field = findChild(box, "textField")
            field.forceActiveFocus()
            field.selectAll()
            for (const key of data.keys)
                keyClick(key)
            compare(field.text, data.expected)
            compare(box.value, parseInt(data.expected))
        }

        function test_emptied_text_sets_from() {
            const box = makeBox({ from: 1, to: 59, value: 5 })
            const field = findChild(box, "textField")
            field.forceActiveFocus()
            field.cursorPosition = field.length
            keyClick(Qt.Key_Backspace)
            compare(box.value, 1)
            compare(field.text, "1")
        }
    }
}
