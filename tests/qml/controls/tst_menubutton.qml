// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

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

        // A click leaves no focus behind (it ends editing elsewhere); a key keeps it, so that
        // Tab goes on from the entry.
        function test_click_leaves_no_focus_and_keys_keep_it() {
            clicks.clear()
            mouseClick(entry)
            compare(clicks.count, 1)
            verify(!entry.activeFocus)
            entry.forceActiveFocus()
            for (const key of [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter])
                keyClick(key)
            compare(clicks.count, 4)
            verify(entry.activeFocus)
        }
    }
}
