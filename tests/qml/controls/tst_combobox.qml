// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import "qrc:/qml/SimpleControls"

Item {
    id: scene
    width: 400
    height: 300

    HsComboBox {
        id: combo
        x: 20
        y: 20
        model: ["English (EN)", "Русский (RU)"]
    }

    HsComboBox {
        id: roleCombo
        x: 220
        y: 20
        textRole: "name"
        model: ListModel {
            ListElement { name: "First"; code: 1 }
            ListElement { name: "Second"; code: 2 }
        }
    }

    TestCase {
        name: "HsComboBox"
        when: windowShown

        function test_list_opens_over_the_field_and_picks_a_row() {
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            // The head row repeats the field; the rows follow the 1-px line.
            compare(combo.popup.y, 0)
            tryCompare(combo.popup, "height", 30 + 1 + 2 * 30)
            mouseClick(combo, combo.width / 2, 30 + 1 + 30 + 15)
            tryCompare(combo.popup, "visible", false)
            compare(combo.currentIndex, 1)

            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            // A click on the head row only closes the list.
            mouseClick(combo, combo.width / 2, 15)
            tryCompare(combo.popup, "visible", false)
            compare(combo.currentIndex, 1)
        }

        function test_rows_show_the_text_role() {
            compare(roleCombo.displayText, "First")
            mouseClick(roleCombo)
            tryCompare(roleCombo.popup, "height", 30 + 1 + 2 * 30)
            mouseClick(roleCombo, roleCombo.width / 2, 30 + 1 + 30 + 15)
            tryCompare(roleCombo.popup, "visible", false)
            compare(roleCombo.displayText, "Second")
        }
    }
}
