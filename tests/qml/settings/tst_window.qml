// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "settings.js" as Settings
import "qrc:/qml/Settings"
import "qrc:/qml/Singletons"

// The settings window as the main window drives it: opening, closing, changing pages, the
// question before bad input is left, and a block that starts while it is open.
Item {
    id: scene
    width: 100
    height: 100

    Component {
        id: windowComponent
        HsSettingsMain {}
    }

    TestCase {
        name: "SettingsWindow"
        when: windowShown

        property var settings
        property var popup
        property var sitePane
        property var schedulePane

        function siteRow(index) {
            return Settings.listRow(this, sitePane.list, index)
        }

        function addSiteRow(text) {
            mouseClick(findChild(sitePane, "addButton"))
            const row = siteRow(sitePane.rows.count - 1)
            row.url = text
            return row
        }

        function openOn(tab) {
            settings.showHide()
            verify(settings.visible)
            settings.changeTab(tab)
            compare(settings.currentTab, tab)
            Settings.waitForPage(this, settings)
        }

        function answer(buttonName) {
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            mouseClick(findChild(popup.contentItem, buttonName))
            animationClock.skip(300)
            tryCompare(popup, "visible", false)
        }

        function initTestCase() {
            Settings.waitForServer(this)
        }

        function init() {
            Settings.setSites(this, ["news.example.org"])
            Settings.setRows(this, [])
            settings = createTemporaryObject(windowComponent, scene)
            popup = findChild(settings, "errorPopup")
            sitePane = findChild(settings, "siteListPane")
            schedulePane = findChild(settings, "scheduleEditor")
        }

        function cleanup() {
            HsServerLink.appMode = 0
            HsServerLink.sendBlock(0)
            tryCompare(HsServerLink, "unblockTime", 0, 5000)
            popup.close()
            settings.visible = false
            Settings.setRows(this, [])
            HsConfig.localeIndex = 0
        }

        function test_opening_and_closing() {
            verify(!settings.visible)
            compare(settings.title, "Settings")
            compare(settings.width, 750)
            compare(settings.height, 587)
            openOn(HsSettingsPages.pomodoro)
            verify(findChild(settings, "pomodoroSettings").shown)
            verify(!findChild(settings, "modePane").shown)
            // A normal close goes back to the Mode page.
            settings.showHide()
            verify(!settings.visible)
            compare(settings.currentTab, 0)
            verify(!findChild(settings, "pomodoroSettings").shown)
            // The title bar's close is refused and closes the window through the same rules.
            openOn(HsSettingsPages.extensions)
            settings.close()
            verify(!settings.visible)
            compare(settings.currentTab, 0)
            // A menu entry shows its page.
            openOn(HsSettingsPages.mode)
            mouseClick(findChild(settings.contentItem, "menuButton" + HsSettingsPages.extensions))
            compare(settings.currentTab, HsSettingsPages.extensions)
            verify(findChild(settings.contentItem, "menuButton" + HsSettingsPages.extensions).highlighted)
        }

        // Tab from the foot of the menu goes on to the first control of the page, never to the
        // page itself, where nothing would show it.
        function test_tab_after_about_reaches_a_control_data() {
            return Array.from({ length: HsSettingsPages.count }, (_, tab) => ({ tag: "page " + tab, tab: tab }))
        }
        function test_tab_after_about_reaches_a_control(data) {
            openOn(data.tab)
            tryVerify(() => settings.active)
            settings.menuEntry(HsSettingsPages.about).forceActiveFocus(Qt.TabFocusReason)
            harness.pressKey(settings.contentItem, Qt.Key_Tab)
            const focused = settings.activeFocusItem
            verify(focused !== settings.pages[data.tab] && focused !== findChild(settings, "pageView"),
                   "the page itself: " + focused)
            verify(focused.activeFocusOnTab, "not a Tab stop: " + focused)
        }

        // Without a tray icon, whose menu would quit, the menu ends in "Quit" under "About".
        function test_quit_entry_only_without_a_tray() {
            openOn(HsSettingsPages.mode)
            const about = settings.menuEntry(HsSettingsPages.about)
            const quit = findChild(settings, "quitEntry")
            verify(!quit.visible)
            const aboutAlone = about.y
            settings.quitOffered = true
            verify(quit.visible)
            compare(quit.y, aboutAlone)
            verify(about.y + about.height < quit.y)
            compare(quit.Accessible.name, "Quit")
            about.forceActiveFocus(Qt.TabFocusReason)
            harness.pressKey(settings.contentItem, Qt.Key_Down)
            verify(quit.activeFocus)
            verify(findChild(quit, "focusRing").visible)
            harness.pressKey(settings.contentItem, Qt.Key_Up)
            verify(about.activeFocus)
            settings.quitOffered = false
        }

        // A row removed from the keyboard passes the focus, and its ring, to the remove button of
        // the row that takes its place, and to Add once none is left.
        function test_removal_by_keyboard_keeps_a_ring_data() {
            return [
                { tag: "site list", tab: HsSettingsPages.siteList, pane: "siteListPane" },
                { tag: "schedule", tab: HsSettingsPages.schedule, pane: "scheduleEditor" },
            ]
        }
        function test_removal_by_keyboard_keeps_a_ring(data) {
            Settings.setSites(this, ["news.example.org", "video.example.com"])
            Settings.setRows(this, [[9 * 3600, 10 * 3600, "1"], [11 * 3600, 12 * 3600, "2"]])
            openOn(data.tab)
            tryVerify(() => settings.active)
            const pane = findChild(settings, data.pane)
            findChild(Settings.listRow(this, pane.list, 0), "removeButton").forceActiveFocus(Qt.TabFocusReason)
            harness.pressKey(settings.contentItem, Qt.Key_Space)
            compare(pane.list.count, 1)
            const next = findChild(Settings.listRow(this, pane.list, 0), "removeButton")
            verify(next.activeFocus)
            verify(findChild(next, "focusRing").visible)
            harness.pressKey(settings.contentItem, Qt.Key_Space)
            compare(pane.list.count, 0)
            const add = findChild(pane, "addButton")
            verify(add.activeFocus)
            verify(findChild(add, "focusRing").visible)
        }

        function test_invalid_row_asks_before_leaving() {
            openOn(HsSettingsPages.siteList)
            addSiteRow("fine.example.com")
            addSiteRow("invalid")
            mouseClick(findChild(settings.contentItem, "menuButton1"))
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            compare(popup.titleText, "Close site list settings?")
            compare(popup.descriptionText, "All incorrect data will be removed")
            verify(!settings.wasExit)
            compare(settings.moveToTab, 1)
            // While the question is open the main window's buttons change nothing.
            settings.changeTab(4)
            compare(settings.moveToTab, 1)

            answer("cancelButton")
            compare(settings.currentTab, 2)
            compare(sitePane.rows.count, 3)

            mouseClick(findChild(settings.contentItem, "menuButton1"))
            answer("yesButton")
            compare(settings.currentTab, 1)
            tryVerify(() => Settings.storedSites() === JSON.stringify(["news.example.org", "fine.example.com"]), 5000)
            // The dropped row is gone when the page is shown again.
            settings.changeTab(2)
            compare(sitePane.rows.count, 2)
        }

        function test_closing_with_an_invalid_row() {
            openOn(HsSettingsPages.siteList)
            addSiteRow("invalid")
            settings.showHide()
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            verify(settings.wasExit)
            verify(settings.visible)
            answer("yesButton")
            verify(!settings.visible)
            tryVerify(() => Settings.storedSites() === JSON.stringify(["news.example.org"]), 5000)
        }

        function test_closing_with_overlaps() {
            Settings.setRows(this, [[9 * 3600, 10 * 3600, "1"], [9.5 * 3600, 11 * 3600, "1"]])
            openOn(HsSettingsPages.schedule)
            // From the title bar.
            settings.close()
            animationClock.skip(300)
            tryCompare(popup, "opened", true)
            compare(popup.titleText, "Close schedule settings?")
            compare(popup.descriptionText, "All overlapping intervals will be autocorrected")
            compare(schedulePane.list.highlightRows, [0, 1])
            verify(settings.wasExit)
            answer("closeButton")
            verify(settings.visible)
            compare(settings.currentTab, 3)

            mouseClick(findChild(settings.contentItem, "menuButton0"))
            verify(!settings.wasExit)
            answer("yesButton")
            compare(settings.currentTab, 0)
            tryVerify(() => Settings.storedRows() === JSON.stringify([[9 * 3600, 11 * 3600, "1"]]), 5000)
        }

        function test_question_from_the_schedule_keeps_the_site_list() {
            // The site list page was never shown: answering the schedule's question must not
            // save its empty rows over the block list.
            Settings.setRows(this, [[9 * 3600, 10 * 3600, "1"], [9.5 * 3600, 11 * 3600, "1"]])
            openOn(HsSettingsPages.schedule)
            settings.changeTab(0)
            answer("yesButton")
            tryVerify(() => Settings.storedRows() === JSON.stringify([[9 * 3600, 11 * 3600, "1"]]), 5000)
            wait(300)
            compare(Settings.storedSites(), JSON.stringify(["news.example.org"]))
        }

        function test_block_start_saves_and_hides() {
            harness.closeExtensions()
            verify(harness.openExtension())
            tryCompare(HsServerLink, "extensionCount", 1, 5000)
            openOn(HsSettingsPages.siteList)
            addSiteRow("video.example.com")
            addSiteRow("invalid")
            HsServerLink.sendBlock(HsUtils.secsSinceEpochUTC() + 600)
            tryVerify(() => !settings.visible, 5000)
            verify(!popup.visible)
            tryVerify(() => Settings.storedSites() === JSON.stringify(["news.example.org", "video.example.com"]), 5000)
            // The extension blocks what was saved.
            tryVerify(() => harness.extensionTexts().some(text => text.indexOf("video.example.com") >= 0), 5000)
            harness.closeExtensions()
        }

        function test_schedule_row_covering_now_starts_a_block() {
            openOn(HsSettingsPages.mode)
            const modes = findChild(settings, "modePane")
            mouseClick(Settings.listRow(this, modes.list, 1))
            tryVerify(() => Settings.rules().appMode === 1, 5000)
            settings.changeTab(3)
            Settings.waitForPage(this, settings)
            mouseClick(findChild(schedulePane, "addButton"))
            const row = Settings.listRow(this, schedulePane.list, 0)
            const now = new Date()
            const minute = now.getHours() * 60 + now.getMinutes()
            findChild(row, "startBox").value = Math.min(1435, minute - minute % 5)
            findChild(row, "endBox").value = Math.min(1440, minute - minute % 5 + 60)
            findChild(row, "daySelector").toggleDay(Settings.today())
            verify(findChild(schedulePane, "immediateBlockWarning").visible)
            mouseClick(findChild(schedulePane, "saveButton"))
            verify(!findChild(schedulePane, "immediateBlockWarning").visible)
            // The server starts the block at its next check; the window then goes.
            tryVerify(() => HsServerLink.unblockTime > 0, 5000)
            tryVerify(() => !settings.visible, 1000)
        }

        function test_language_switch_changes_every_text() {
            openOn(HsSettingsPages.common)
            HsConfig.localeIndex = 1
            compare(settings.title, "Настройки")
            compare(findChild(settings.contentItem, "menuButton2").text, "Список сайтов")
            compare(sitePane.title, "Список сайтов")
            compare(findChild(sitePane, "saveButton").text, "Сохранить")
            compare(findChild(settings, "browserToast").text, "Браузер запускается")
            compare(findChild(settings, "settingsToast").text, "Сохранено")
            const modes = findChild(settings, "modePane")
            compare(Settings.listRow(this, modes.list, 0).title, "Таймер")
            HsConfig.localeIndex = 0
            compare(settings.title, "Settings")
            compare(findChild(settings.contentItem, "menuButton2").text, "Site list")
        }
    }
}
