// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import "qrc:/qml/SimpleControls"
import "qrc:/qml/SpecialControls"
import "qrc:/qml/Singletons"

// Each control that takes the keyboard focus shows a ring while it holds it from the keyboard,
// and only then: not while hovered, not after a click.
Item {
    id: scene
    width: 400
    height: 300

    Component {
        id: button
        HsButton { x: 40; y: 40; text: "01:30" }
    }
    Component {
        id: bigButton
        HsButtonBig { x: 40; y: 40 }
    }
    Component {
        id: roundButton
        HsRoundButton { x: 40; y: 40; width: 30; height: 30 }
    }
    Component {
        id: checkBox
        HsCheckBox { x: 40; y: 40; text: "White list" }
    }
    Component {
        id: switchControl
        HsSwitch { x: 40; y: 40 }
    }
    Component {
        id: slider
        HsSlider { x: 40; y: 40; width: 200 }
    }
    Component {
        id: comboBox
        HsComboBox { x: 40; y: 40; model: ["English (EN)", "Русский (RU)"] }
    }

    // Something else to hold the focus.
    Item {
        id: elsewhere
        activeFocusOnTab: true
    }

    TestCase {
        name: "FocusRing"
        when: windowShown

        function test_ring_shows_the_keyboard_focus_data() {
            return [
                { tag: "HsButton", component: button },
                { tag: "HsButtonBig", component: bigButton },
                { tag: "HsRoundButton", component: roundButton },
                { tag: "HsCheckBox", component: checkBox },
                { tag: "HsSwitch", component: switchControl },
                { tag: "HsSlider", component: slider },
                { tag: "HsComboBox", component: comboBox },
            ]
        }
        function test_ring_shows_the_keyboard_focus(data) {
            const control = createTemporaryObject(data.component, scene)
            verify(control)
            const ring = findChild(control, "focusRing")
            verify(ring, "no ring")
            verify(!ring.visible)
            // The pointer over it is hover, not focus.
            mouseMove(control, control.width / 2, control.height / 2)
            verify(!ring.visible)

            control.forceActiveFocus(Qt.TabFocusReason)
            verify(ring.visible)
            // Drawn, and not hidden behind the control's own fill.
            verify(ring.border.width >= 2)
            compare(ring.border.color, HsStyle.focusRing)

            elsewhere.forceActiveFocus(Qt.TabFocusReason)
            verify(!ring.visible)
            control.forceActiveFocus(Qt.MouseFocusReason)
            verify(!ring.visible)
            mouseMove(scene, 0, 0)
        }
    }
}
