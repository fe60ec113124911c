// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "qrc:/qml/MainWindow"

Item {
    id: scene

    Component {
        id: windowComponent
        HsAvailableUpdateWindow {}
    }

    TestCase {
        id: test
        name: "HsAvailableUpdateWindow"
        when: windowShown

        property var window: null

        function init() {
            HsConfig.noUpdateVersion = "0.0.0"
            test.window = createTemporaryObject(windowComponent, scene, { newVersion: "2.1.0" })
            verify(test.window)
            test.window.show()
            tryCompare(test.window, "visible", true)
        }

        function cleanup() {
            HsConfig.noUpdateVersion = "0.0.0"
            HsConfig.localeIndex = 0
        }

        function test_skipped_version_is_kept_on_every_close_data() {
            return [
                { tag: "Cancel", close: w => mouseClick(findChild(w, "cancelButton")) },
                // The title bar's close goes through close() as well.
                { tag: "title bar", close: w => w.close() },
            ]
        }

        function test_skipped_version_is_kept_on_every_close(data) {
            mouseClick(findChild(test.window, "skipVersionBox"))
            verify(test.window.skipVersion)
            data.close(test.window)
            tryCompare(test.window, "visible", false)
            compare(HsConfig.noUpdateVersion, "2.1.0")
        }

        function test_closing_unchecked_keeps_the_setting() {
            mouseClick(findChild(test.window, "cancelButton"))
            tryCompare(test.window, "visible", false)
            compare(HsConfig.noUpdateVersion, "0.0.0")
            // The box keeps its state between showings.
            test.window.show()
            mouseClick(findChild(test.window, "skipVersionBox"))
            test.window.close()
            test.window.show()
            verify(test.window.skipVersion)
        }

        function test_product_page_follows_the_language() {
            verify(/^https?:\/\/.+\/en\/hushwell$/.test(test.window.productPage), test.window.productPage)
            HsConfig.localeIndex = 1
            compare(test.window.productPage, test.window.productPage.replace("/en/", "/"))
            verify(test.window.productPage.endsWith("/hushwell"), test.window.productPage)
        }
    }
}
