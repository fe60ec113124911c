// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "settings.js" as Settings
import "qrc:/qml/Settings"
import "qrc:/qml/Singletons"

// The mode, common, pomodoro and extension pages in the real settings window.
Item {
    id: scene
    width: 100
    height: 100

    HsSettingsMain {
        id: settings
    }

    TestCase {
        name: "Panes"
        when: windowShown

        function openOn(tab) {
            if (!settings.visible)
                settings.showHide()
            settings.changeTab(tab)
            compare(settings.currentTab, tab)
            Settings.waitForPage(this, settings)
            return settings.pages[tab]
        }

        function initTestCase() {
            Settings.waitForServer(this)
        }

        function cleanup() {
            settings.visible = false
            HsServerLink.appMode = 0
            harness.closeExtensions()
            harness.setChromiumExtension(false)
            harness.setChromiumManaged(false)
            harness.setSystemLayer(false)
            harness.setFirefoxManaged(false)
            HsExtensionManager.checkInstalled()
            harness.forgetLaunches()
            HsConfig.localeIndex = 0
            HsConfig.nightMode = 0
            HsConfig.showNotifications = true
            HsPomodoroManager.savePomodoroSettings(25, 5, 30, 16, 4)
        }

        function test_mode_page_follows_and_sets_the_mode() {
            const pane = openOn(HsSettingsPages.mode)
            compare(pane.list.currentIndex, 0)
            // Changed elsewhere (an early unlock, for one): the page follows.
            HsServerLink.appMode = 2
            compare(pane.list.currentIndex, 2)
            verify(Settings.listRow(this, pane.list, 2).current)
            // The others step back by their titles, still readable.
            compare(findChild(Settings.listRow(this, pane.list, 2), "title").opacity, 1)
            compare(findChild(Settings.listRow(this, pane.list, 0), "title").opacity, HsStyle.secondaryTextOpacity)
            // A click on another row sets the mode at once.
            mouseClick(Settings.listRow(this, pane.list, 1))
            compare(HsServerLink.appMode, 1)
            tryVerify(() => Settings.rules().appMode === 1, 5000)
            compare(Settings.listRow(this, pane.list, 1).title, "Schedule")
        }

        // Schedule would start a block at once: the page asks first, and Cancel keeps the mode.
        function test_mode_page_asks_before_a_block_starts() {
            Settings.setSites(this, ["news.example.org"])
            Settings.setRows(this, [[0, 86400, String(Settings.today())]])
            const pane = openOn(HsSettingsPages.mode)
            const popup = findChild(settings, "errorPopup")
            mouseClick(Settings.listRow(this, pane.list, 1))
            tryCompare(popup, "opened", true)
            compare(findChild(popup.contentItem, "description").text,
                    "Blocking will start now and last until 24:00. Switch to Schedule?")
            compare(HsServerLink.appMode, 0)
            compare(pane.list.currentIndex, 0)
            mouseClick(findChild(popup.contentItem, "cancelButton"))
            tryCompare(popup, "visible", false)
            compare(HsServerLink.appMode, 0)
            // Nothing to block: no block would start, and nothing is asked.
            Settings.setSites(this, [])
            mouseClick(Settings.listRow(this, pane.list, 1))
            compare(HsServerLink.appMode, 1)
            verify(!popup.visible)
            HsServerLink.appMode = 0
            tryVerify(() => Settings.rules().appMode === 0, 5000)
            Settings.setRows(this, [])
        }

        function test_pomodoro_link_opens_only_on_the_current_row() {
            const pane = openOn(HsSettingsPages.mode)
            const row = Settings.listRow(this, pane.list, 2)
            const description = findChild(row, "description")
            // Find a point on the link.
            let linkPoint = null
            for (let y = 2; y < description.height && !linkPoint; y += 4) {
                for (let x = 2; x < description.width; x += 6) {
                    if (description.linkAt(x, y) !== "") {
                        linkPoint = Qt.point(x, y)
                        break
                    }
                }
            }
            verify(linkPoint)
            verify(description.linkAt(linkPoint.x, linkPoint.y).indexOf("wikipedia.org") > 0)
            const toast = findChild(settings, "browserToast")
            // Not current yet: the click chooses the row.
            mouseClick(description, linkPoint.x, linkPoint.y)
            compare(HsServerLink.appMode, 2)
            compare(toast.opacity, 0)
            compare(description.linkColor, "#3d7a0b")
            // Current: the link opens and turns to the visited colour.
            mouseClick(description, linkPoint.x, linkPoint.y)
            compare(description.linkColor, "#9933ff")
            tryVerify(() => toast.opacity > 0)
            compare(toast.text, "The browser is starting")
        }

        function test_common_page_writes_on_change_and_follows() {
            const pane = openOn(HsSettingsPages.common)
            const night = findChild(pane, "nightModeSwitch")
            verify(!night.checked)
            mouseClick(night)
            compare(HsConfig.nightMode, 1)
            compare(settings.color, "#2e2f40")
            mouseClick(night)
            compare(HsConfig.nightMode, 0)
            // Changed elsewhere: the switch only moves.
            const notifications = findChild(pane, "notificationsSwitch")
            verify(notifications.checked)
            HsConfig.showNotifications = false
            verify(!notifications.checked)
            mouseClick(notifications)
            compare(HsConfig.showNotifications, true)
            const language = findChild(pane, "languageBox")
            compare(language.currentIndex, 0)
            compare(language.displayText, "English (EN)")
        }

        function test_pomodoro_sliders_save_on_leaving() {
            const pane = openOn(HsSettingsPages.pomodoro)
            const daily = pane.sliders[3]
            const cycle = pane.sliders[4]
            compare(daily.value, 16)
            compare(cycle.value, 4)
            // The number per round cannot exceed the number per day.
            daily.forceActiveFocus()
            for (let i = 0; i < 13; ++i)
                harness.pressKey(daily, Qt.Key_Left)
            compare(daily.value, 3)
            compare(cycle.to, 3)
            compare(cycle.value, 3)
            verify(pane.isSettingsChanged)
            // Nothing is stored while the page is shown.
            compare(HsPomodoroManager.dailyCount, 16)
            compare(HsPomodoroManager.cycleCount, 4)
            settings.changeTab(HsSettingsPages.extensions)
            compare(HsPomodoroManager.dailyCount, 3)
            compare(HsPomodoroManager.cycleCount, 3)
            verify(!pane.isSettingsChanged)
            // The sliders follow the pomodoro timer.
            HsPomodoroManager.savePomodoroSettings(40, 5, 30, 16, 4)
            compare(pane.sliders[0].value, 40)
            compare(daily.value, 16)
            compare(cycle.value, 4)
        }

        function test_moving_back_still_counts() {
            const pane = openOn(HsSettingsPages.pomodoro)
            const duration = pane.sliders[0]
            duration.forceActiveFocus()
            harness.pressKey(duration, Qt.Key_Right)
            harness.pressKey(duration, Qt.Key_Left)
            compare(duration.value, 25)
            verify(pane.isSettingsChanged)
            settings.changeTab(0)
            verify(!pane.isSettingsChanged)
        }

        function test_extension_page_polls_while_shown() {
            const pane = openOn(HsSettingsPages.extensions)
            const dot = findChild(pane, "dot")
            const label = findChild(pane, "countLabel")
            compare(label.text, "Active extensions: 0")
            compare(dot.color, "#ff3404")
            verify(harness.openExtension())
            tryCompare(label, "text", "Active extensions: 1", 5000)
            compare(dot.color, "#73d216")

            const chromium = Settings.listRow(this, pane.list, 0)
            const firefox = Settings.listRow(this, pane.list, 1)
            const vivaldi = Settings.listRow(this, pane.list, 2)
            compare(chromium.name, "Chromium")
            compare(findChild(chromium, "linkButton").text, "Download")
            compare(findChild(firefox, "linkButton").text, "Remove")
            verify(!vivaldi.installed)
            verify(!findChild(vivaldi, "linkButton").enabled)

            // The extension appears in a browser: the next poll, at most two seconds on, shows it.
            compare(findChild(pane, "pollTimer").interval, 2000)
            harness.setChromiumExtension(true)
            animationClock.skip(2000)
            tryCompare(findChild(chromium, "linkButton"), "text", "Remove")

            // The button opens a page of ours in that very browser: how to remove the copy.
            mouseClick(findChild(firefox, "linkButton"))
            tryVerify(() => harness.launchedAddress("Firefox").endsWith("/hushwell-firefox.html"), 3000)
            verify(harness.launchedAddress("Firefox").startsWith("file:///"))
            verify(harness.launchedPage("Firefox").indexOf("installed in this profile of Firefox") > 0)
            compare(harness.launchedAddress("Chromium"), "")
        }

        // Per browser: whether an extension from it is connected now, as the server tells; and how
        // to let the extension into private windows.
        function test_extension_page_shows_connected_browsers() {
            const pane = openOn(HsSettingsPages.extensions)
            const chromium = Settings.listRow(this, pane.list, 0)
            const firefox = Settings.listRow(this, pane.list, 1)
            const vivaldi = Settings.listRow(this, pane.list, 2)
            compare(findChild(chromium, "connectionLabel").text, "Extension not connected")
            // Not installed: nothing to say.
            verify(!findChild(vivaldi, "connectionLabel").visible)
            HsExtensionManager.coverage.setExtensionBrowsers({ firefox: 1, other: 2 })
            compare(findChild(firefox, "connectionLabel").text, "Extension connected")
            compare(findChild(chromium, "connectionLabel").text, "Extension not connected")
            HsExtensionManager.coverage.setExtensionBrowsers({})
            compare(findChild(firefox, "connectionLabel").text, "Extension not connected")
            verify(findChild(pane, "privateHint").text.indexOf("about:addons") > 0)
        }

        function test_extension_page_shows_what_the_system_installed() {
            const pane = openOn(HsSettingsPages.extensions)
            const chromium = Settings.listRow(this, pane.list, 0)
            const source = findChild(chromium, "sourceLabel")
            verify(!source.visible)
            harness.setChromiumManaged(true)
            animationClock.skip(2000)
            tryCompare(findChild(chromium, "linkButton"), "text", "Details")
            compare(source.text, "Managed: strict mode")
            verify(source.visible)
            verify(chromium.extensionInstalled)

            // The page says so, in the GUI's language.
            mouseClick(findChild(chromium, "linkButton"))
            tryVerify(() => harness.launchedPage("Chromium").indexOf("Strict mode is on") > 0, 3000)
            harness.forgetLaunches()
            HsConfig.localeIndex = 1
            tryCompare(findChild(chromium, "linkButton"), "text", "Подробнее")
            mouseClick(findChild(chromium, "linkButton"))
            tryVerify(() => harness.launchedPage("Chromium").indexOf("Строгий режим включён") > 0, 3000)
            verify(harness.launchedPage("Chromium").indexOf("<html lang=\"ru\">") > 0)
            HsConfig.localeIndex = 0

            // The common page tells strict mode too, and forgets it once the policy is gone.
            const common = openOn(HsSettingsPages.common)
            verify(findChild(common, "strictMode").visible)
            harness.setChromiumManaged(false)
            openOn(HsSettingsPages.extensions)
            openOn(HsSettingsPages.common)
            verify(!findChild(common, "strictMode").visible)
        }

        // Strict mode's system layer: both pages say so, and what it leaves to the extension.
        function test_system_layer() {
            const extensions = openOn(HsSettingsPages.extensions)
            const line = findChild(extensions, "systemLayerLabel")
            verify(!line.visible)
            verify(harness.setSystemLayer(true))
            animationClock.skip(2000)
            tryVerify(() => line.visible, 3000)
            verify(line.text.indexOf("System layer: on") === 0)
            verify(line.text.indexOf("with a path and white lists") > 0)

            const common = openOn(HsSettingsPages.common)
            tryVerify(() => findChild(common, "strictMode").visible, 3000)
            verify(!findChild(common, "strictModeText").visible)
            const text = findChild(common, "systemLayerText")
            verify(text.visible)
            verify(text.text.indexOf("for all of its users") > 0)
            verify(text.text.indexOf("three minutes later") > 0)
            compare(text.Accessible.name, text.text)
            HsConfig.localeIndex = 1
            tryVerify(() => text.text.indexOf("Системный уровень: включён") === 0, 3000)

            // With the policies as well, both words on strict mode fit on the page, in the
            // longer language too.
            verify(harness.setChromiumManaged(true))
            openOn(HsSettingsPages.extensions)
            openOn(HsSettingsPages.common)
            tryVerify(() => findChild(common, "strictModeText").visible, 3000)
            verify(text.mapToItem(common, 0, text.height).y <= common.height - common.bottomPadding)
            HsConfig.localeIndex = 0

            verify(harness.setChromiumManaged(false))
            verify(harness.setSystemLayer(false))
            openOn(HsSettingsPages.extensions)
            openOn(HsSettingsPages.common)
            tryVerify(() => !findChild(common, "strictMode").visible, 3000)
        }

        // Strict mode names the browsers it locks and tells what it does to their private windows,
        // and the Extensions page asks to allow private windows only where that is left to the
        // person: for each combination of the browsers' policies (Vivaldi is not installed).
        function test_policy_texts_data() {
            const chromiumAsked = "To block in Incognito windows of Chromium: open the browser's extensions page"
            const firefoxAsked = "To block in private windows of Firefox: open about:addons"
            const chromiumOff = "Incognito windows are switched off in Chromium."
            const firefoxCovered = "In Firefox it blocks in private windows too."
            return [
                { tag: "no policy", chromium: false, firefox: false, common: [],
                  hint: [chromiumAsked, firefoxAsked], hintNot: [chromiumOff, firefoxCovered, "Vivaldi"] },
                { tag: "Chromium's policy", chromium: true, firefox: false,
                  common: ["switched on in Chromium.", chromiumOff, "hushwell-strict"],
                  commonNot: ["Firefox", "the browsers", "private windows included"],
                  hint: [chromiumOff, firefoxAsked], hintNot: [chromiumAsked, firefoxCovered] },
                { tag: "Firefox's policy", chromium: false, firefox: true,
                  common: ["switched on in Firefox.", firefoxCovered], commonNot: ["Chromium"],
                  hint: [chromiumAsked, firefoxCovered], hintNot: [chromiumOff, firefoxAsked] },
                { tag: "both policies", chromium: true, firefox: true,
                  common: ["switched on in Chromium, Firefox.", chromiumOff, firefoxCovered],
                  commonNot: ["Vivaldi"],
                  hint: [chromiumOff, firefoxCovered], hintNot: [chromiumAsked, firefoxAsked] },
            ]
        }
        function test_policy_texts(data) {
            verify(harness.setChromiumManaged(data.chromium))
            verify(harness.setFirefoxManaged(data.firefox))
            const common = openOn(HsSettingsPages.common)
            const strict = findChild(common, "strictMode")
            compare(strict.visible, data.common.length > 0)
            const said = findChild(common, "strictModeText").text
            for (const text of data.common)
                verify(said.indexOf(text) >= 0, text + " | " + said)
            for (const text of data.commonNot || [])
                verify(said.indexOf(text) < 0, text + " | " + said)

            const hint = findChild(openOn(HsSettingsPages.extensions), "privateHint")
            verify(hint.visible)
            for (const text of data.hint)
                verify(hint.text.indexOf(text) >= 0, text + " | " + hint.text)
            for (const text of data.hintNot)
                verify(hint.text.indexOf(text) < 0, text + " | " + hint.text)
        }

        function test_extension_page_does_not_poll_when_left() {
            const pane = openOn(HsSettingsPages.extensions)
            const chromium = Settings.listRow(this, pane.list, 0)
            compare(findChild(chromium, "linkButton").text, "Download")
            settings.changeTab(0)
            verify(!findChild(pane, "pollTimer").running)
            harness.setChromiumExtension(true)
            animationClock.skip(2500)
            compare(findChild(chromium, "linkButton").text, "Download")
            openOn(HsSettingsPages.extensions)
            animationClock.skip(2000)
            tryCompare(findChild(chromium, "linkButton"), "text", "Remove")
        }

        function test_about_page() {
            const pane = openOn(HsSettingsPages.about)
            const version = findChild(pane, "versionText")
            verify(version.selectByMouse)
            verify(/^Version \d+\.\d+\.\d+, revision [0-9a-f]{7}$/.test(version.text), version.text)
            verify(version.text.indexOf(HsConfig.appCommit) > 0)
        }
    }
}
