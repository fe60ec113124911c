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
        id: rowComponent
        HsSiteDelegate {
            index: 0
            width: 300
        }
    }

    ListView {
        id: list

        property var removed: []

        y: 60
        width: 300
        height: 120
        model: ["news.example.org", "example.com"]
        delegate: HsSiteDelegate {
            required property string modelData
            url: modelData
            onRemove: removeIndex => list.removed.push(removeIndex)
        }
    }

    TestCase {
        name: "HsSiteDelegate"
        when: windowShown

        function test_error_uses_the_address_rule_data() {
            return [
                { tag: "empty", url: "", error: false },
                { tag: "valid", url: "https://news.example.org/today", error: false },
                { tag: "no dot", url: "localhost", error: true },
                { tag: "port", url: "example.com:8080", error: true },
            ]
        }
        function test_error_uses_the_address_rule(data) {
            const row = createTemporaryObject(rowComponent, scene, { url: data.url })
            compare(row.error, data.error)
        }

        function test_remove_names_the_row_in_a_list() {
            const second = list.itemAtIndex(1)
            verify(second)
            const button = findChild(second, "removeButton")
            mouseClick(button)
            compare(list.removed, [1])
        }

        function test_placeholder_hidden_while_focused() {
            const row = createTemporaryObject(rowComponent, scene)
            const field = row.textField
            verify(field.placeholderText.startsWith("Example: "))
            field.forceActiveFocus()
            verify(row.highlighted)
            compare(field.placeholderText, "")
        }
    }
}
