// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "qrc:/qml/SpecialControls"

Item {
    id: scene
    width: 400
    height: 200

    HsSiteDelegate {
        id: siteRow
        index: 0
        width: 300
    }

    HsDaySelector {
        id: days
        y: 60
    }

    TestCase {
        name: "Catalogues"
        when: windowShown

        function cleanup() {
            HsConfig.localeIndex = 0
        }

        function test_switching_language_retranslates() {
            compare(siteRow.textField.placeholderText, "Example: youtube.com")
            HsConfig.localeIndex = 1
            compare(siteRow.textField.placeholderText, "Например: youtube.com")
            compare(qsTranslate("HsStartup", "Application already running.\nYou can run only one instance of application."),
                    "Приложение уже запущено.\nМожно запустить только один экземпляр приложения.")
            compare(HsUtils.dayName(1), "Пн")
            HsConfig.localeIndex = 0
            compare(siteRow.textField.placeholderText, "Example: youtube.com")
        }

        function test_day_names_follow_the_language() {
            const monday = findChild(days, "day1")
            compare(monday.text, "Mo")
            HsConfig.localeIndex = 1
            compare(monday.text, "Пн")
        }
    }
}
