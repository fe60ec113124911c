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
            width: 300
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
