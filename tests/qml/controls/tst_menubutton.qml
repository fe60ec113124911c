import QtQuick
import QtTest
import "qrc:/qml/SpecialControls"

Item {
    id: scene
    width: 400
    height: 200

    HsMenuButton {
        id: entry
        iconName: "settings/Icon_Mode"
        text: "Mode"
    }

    SignalSpy {
        id: clicks
        target: entry
        signalName: "clicked"
    }

    TestCase {
        name: "HsMenuButton"
        when: windowShown

        function test_click_and_space_leave_no_focus() {
            mouseClick(entry)
            compare(clicks.count, 1)
            verify(!entry.activeFocus)
            entry.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(clicks.count, 2)
            verify(!entry.activeFocus)
        }
    }
}
