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
        id: selectorComponent
        HsDaySelector {}
    }

    TestCase {
        name: "HsDaySelector"
        when: windowShown

        function test_toggling_data() {
            return [
                { tag: "appends in choice order", days: "", toggles: [3, 1], expected: "31" },
                { tag: "twice restores", days: "25", toggles: [4, 4], expected: "25" },
                { tag: "off and on moves to the end", days: "123", toggles: [2, 2], expected: "132" },
                { tag: "removes the first occurrence", days: "1717", toggles: [7], expected: "117" },
            ]
        }
        function test_toggling(data) {
            const selector = createTemporaryObject(selectorComponent, scene, { selectedDays: data.days })
            for (const day of data.toggles)
                selector.toggleDay(day)
            compare(selector.selectedDays, data.expected)
        }

        function test_click_toggles_the_cell() {
            const selector = createTemporaryObject(selectorComponent, scene, { selectedDays: "" })
            // Cells of 27 px, centred: the third cell is Wednesday.
            const left = (selector.width - 7 * 27) / 2
            mouseClick(selector, left + 2 * 27 + 13, selector.height / 2)
            compare(selector.selectedDays, "3")
            mouseClick(selector, left + 13, selector.height / 2)
            compare(selector.selectedDays, "31")
            keyClick(Qt.Key_Space)
            compare(selector.selectedDays, "3")
        }
    }
}
