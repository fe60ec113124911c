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
        HsTimeOfDaySpinBox {}
    }

    QtObject {
        id: source
        property int minutes: 600
    }

    Component {
        id: boundBoxComponent
        HsTimeOfDaySpinBox {
            value: source.minutes
        }
    }

    TestCase {
        name: "HsTimeOfDaySpinBox"
        when: windowShown

        function makeBox(properties) {
            const box = createTemporaryObject(boxComponent, scene, properties)
            verify(box)
            return box
        }

        function test_steps_to_the_grid_first_data() {
            return [
                { tag: "down from 07:03", value: 7 * 60 + 3, up: false, expected: 7 * 60 },
                { tag: "up from 07:03", value: 7 * 60 + 3, up: true, expected: 7 * 60 + 5 },
                { tag: "down from 07:00", value: 7 * 60, up: false, expected: 6 * 60 + 55 },
                { tag: "up from 07:00", value: 7 * 60, up: true, expected: 7 * 60 + 5 },
            ]
        }
        function test_steps_to_the_grid_first(data) {
            const box = makeBox({ value: data.value })
            if (data.up)
                box.increase()
            else
                box.decrease()
            compare(box.value, data.expected)
        }

        function test_arrows_step_once_per_click() {
            const box = makeBox({ value: 7 * 60 + 3 })
            mouseClick(findChild(box, "downArea"))
            compare(box.value, 7 * 60)
            mouseClick(findChild(box, "upArea"))
            mouseClick(findChild(box, "upArea"))
            compare(box.value, 7 * 60 + 10)
        }

        function test_stops_at_its_limits() {
            const start = makeBox({ to: 1435, value: 1435 })
            start.increase()
            compare(start.value, 1435)
            verify(!findChild(start, "upArea").enabled)

            const end = makeBox({ value: 1435 })
            end.increase()
            compare(end.value, 1440)
            compare(findChild(end, "hoursField").text, "24")
            end.increase()
            compare(end.value, 1440)

            const low = makeBox({ value: 0 })
            low.decrease()
            compare(low.value, 0)
            verify(!findChild(low, "downArea").enabled)
        }

        function test_limits_pull_the_value() {
            const box = makeBox({ value: 600 })
            box.from = 700
            compare(box.value, 700)
            box.to = 800
            box.value = 2000
            compare(box.value, 800)
            box.to = 750
            compare(box.value, 750)
            box.value = -5
            compare(box.value, 700)
        }

        function test_value_binding_keeps_following() {
            source.minutes = 600
            const box = createTemporaryObject(boundBoxComponent, scene)
            compare(box.value, 600)
            source.minutes = 700
            compare(box.value, 700)
            source.minutes = 710
            compare(box.value, 710)
        }

        function test_crossed_limits_settle_on_from() {
            const box = makeBox({ value: 600, from: 500, to: 650 })
            box.from = 700
            compare(box.value, 700)
            box.to = 600
            compare(box.value, 700)
        }

        // 24 only where 24:00 lies within the limits; 25 never.
        function test_refuses_an_hour_it_cannot_hold_data() {
            return [
                { tag: "24 up to 23:55", to: 1435, second: Qt.Key_4 },
                { tag: "25 up to 24:00", to: 1440, second: Qt.Key_5 },
            ]
        }
        function test_refuses_an_hour_it_cannot_hold(data) {
            const box = makeBox({ value: 10 * 60 + 30, to: data.to })
            const hours = findChild(box, "hoursField")
            hours.forceActiveFocus()
            compare(hours.displayText, "__")
            keyClick(Qt.Key_2)
            keyClick(data.second)
            compare(hours.text, "2")
            compare(box.value, 10 * 60 + 30)
            verify(hours.activeFocus)
        }

        function test_hour_24_is_the_end_of_the_day() {
            const box = makeBox({ value: 10 * 60 + 30 })
            const hours = findChild(box, "hoursField")
            hours.forceActiveFocus()
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_4)
            compare(box.value, 1440)
            verify(findChild(box, "minutesField").activeFocus)
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_0)
            compare(box.value, 1440)
            compare(findChild(box, "minutesField").text, "00")
        }

        // An hour that no minute within the limits has waits for its minutes: the time is
        // taken whole, or the nearest limit when it lies outside.
        function test_hour_outside_the_limits_waits_for_the_minutes() {
            const box = makeBox({ from: 1440, value: 1440 })
            let typed = -1
            box.typedOutsideLimits.connect(minutes => typed = minutes)
            const hours = findChild(box, "hoursField")
            hours.forceActiveFocus()
            keyClick(Qt.Key_2)
            keyClick(Qt.Key_3)
            compare(box.value, 1440)
            compare(hours.text, "23")
            verify(findChild(box, "minutesField").activeFocus)
            keyClick(Qt.Key_5)
            keyClick(Qt.Key_8)
            compare(typed, 23 * 60 + 58)
            compare(box.value, 1440)
        }

        function test_complete_hour_sets_it_and_moves_on() {
            const box = makeBox({ value: 10 * 60 + 30 })
            const hours = findChild(box, "hoursField")
            const minutes = findChild(box, "minutesField")
            hours.forceActiveFocus()
            keyClick(Qt.Key_0)
            compare(box.value, 10 * 60 + 30)
            keyClick(Qt.Key_7)
            compare(box.value, 7 * 60 + 30)
            verify(minutes.activeFocus)
            compare(hours.text, "07")

            keyClick(Qt.Key_4)
            keyClick(Qt.Key_5)
            compare(box.value, 7 * 60 + 45)
            compare(minutes.text, "45")
        }

        function test_minutes_refuse_60_and_more() {
            const box = makeBox({ value: 7 * 60 + 30 })
            const minutes = findChild(box, "minutesField")
            minutes.forceActiveFocus()
            keyClick(Qt.Key_6)
            compare(minutes.text, "")
            compare(box.value, 7 * 60 + 30)
        }

        function test_arrow_keys_move_between_the_fields() {
            const box = makeBox({ value: 7 * 60 + 30 })
            const hours = findChild(box, "hoursField")
            const minutes = findChild(box, "minutesField")
            hours.forceActiveFocus()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_Right)
            compare(hours.cursorPosition, 2)
            verify(hours.activeFocus)
            keyClick(Qt.Key_Right)
            verify(minutes.activeFocus)
            keyClick(Qt.Key_Left)
            verify(hours.activeFocus)
            minutes.forceActiveFocus()
            keyClick(Qt.Key_Backspace)
            verify(hours.activeFocus)
            compare(box.value, 7 * 60 + 30)
        }

        function test_unfinished_text_shows_the_value_again() {
            const box = makeBox({ value: 7 * 60 + 30 })
            const hours = findChild(box, "hoursField")
            hours.forceActiveFocus()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_Escape)
            verify(!hours.activeFocus)
            compare(hours.text, "07")
            compare(box.value, 7 * 60 + 30)
        }
    }
}
