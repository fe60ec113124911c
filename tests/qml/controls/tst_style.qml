// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "qrc:/qml/Singletons"
import "qrc:/qml/SpecialControls"

Item {
    id: scene
    width: 400
    height: 200

    HsMenuButton {
        id: menuButton
        iconName: "settings/Icon_Mode"
        highlighted: true
    }

    TestCase {
        name: "HsStyle"
        when: windowShown

        function cleanup() {
            HsConfig.nightMode = 0
        }

        function test_withAlpha_keeps_transparent() {
            const c = HsStyle.withAlpha(HsStyle.transparent, 0.5)
            compare(c.a, 0)
            const half = HsStyle.withAlpha("#424242", 0.5)
            verify(Qt.colorEqual(half, Qt.rgba(0x42 / 255, 0x42 / 255, 0x42 / 255, 0.5)))
        }

        function test_themes_data() {
            return [
                { tag: "light", nightMode: 0, label: "#424242", button: "#73d216", action: "#abe473",
                  disable: Qt.rgba(0x42 / 255, 0x42 / 255, 0x42 / 255, 0.1), icon: "qrc:/icons/settings/Icon_Mode.svg" },
                { tag: "night", nightMode: 1, label: "#ffffff", button: "#ffcc00", action: "#ffe066",
                  disable: Qt.rgba(1, 0xcc / 255, 0, 0.3), icon: "qrc:/icons/settings/Icon_Mode_dark.svg" },
            ]
        }
        function test_themes(data) {
            HsConfig.nightMode = data.nightMode
            compare(HsStyle.label.toString(), data.label)
            compare(HsStyle.buttonBackground.toString(), data.button)
            compare(HsStyle.accent.toString(), data.button)
            compare(HsStyle.clickableLabelColor.toString(), data.action)
            verify(Qt.colorEqual(HsStyle.buttonDisable, data.disable))
            // withAlpha of a theme colour follows the theme.
            verify(Qt.colorEqual(HsStyle.switchTrack, HsStyle.withAlpha(data.button, 0.2)))
            compare(findChild(menuButton, "icon").source.toString(), data.icon)
        }

        function test_switch_back_and_forth() {
            HsConfig.nightMode = 1
            compare(HsStyle.paneBackground.toString(), "#2e2f40")
            menuButton.highlighted = false
            compare(findChild(menuButton, "icon").source.toString(), "qrc:/icons/settings/Icon_Mode_dis_dark.svg")
            HsConfig.nightMode = 0
            compare(HsStyle.paneBackground.toString(), "#ffffff")
            compare(findChild(menuButton, "icon").source.toString(), "qrc:/icons/settings/Icon_Mode_dis.svg")
            menuButton.highlighted = true
        }
    }
}
