// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "settings.js" as Settings
import "qrc:/qml/Settings"

// The site list page in the real settings window, saving to the real server.
Item {
    id: scene
    width: 100
    height: 100

    Component {
        id: windowComponent
        HsSettingsMain {}
    }

    // Puts text on the clipboard, as another program's copy does.
    TextEdit {
        id: clipboardSource
        visible: false
    }

    TestCase {
        name: "SiteList"
        when: windowShown

        property var settings
        property var pane
        property var snackbar

        function row(index) {
            return Settings.listRow(this, pane.list, index)
        }

        function addRow() {
            const before = pane.rows.count
            mouseClick(findChild(pane, "addButton"))
            compare(pane.rows.count, before + 1, "the add button adds a row")
            return row(pane.rows.count - 1)
        }

        function saveButton() {
            return findChild(pane, "saveButton")
        }

        function initTestCase() {
            Settings.waitForServer(this)
        }

        function init() {
            Settings.setSites(this, ["news.example.org", "video.example.com"])
            settings = createTemporaryObject(windowComponent, scene)
            pane = findChild(settings, "siteListPane")
            snackbar = findChild(settings, "settingsSnackbar")
            settings.showHide()
            settings.changeTab(2)
            verify(pane.shown)
            Settings.waitForPage(this, settings)
        }

        function cleanup() {
            findChild(settings, "errorPopup").close()
            settings.visible = false
        }

        function test_loading_is_no_change() {
            compare(pane.rows.count, 2)
            compare(row(0).url, "news.example.org")
            compare(row(1).url, "video.example.com")
            verify(findChild(pane, "whiteList").visible)
            verify(!saveButton().enabled)
            // An empty row alone changes nothing that Save would keep.
            addRow()
            verify(!saveButton().enabled)
            verify(!pane.hasErrors())
        }

        // Ticking the white list is a change like any other, and Save takes it to the server.
        function test_white_list_is_saved_like_a_change() {
            const box = findChild(pane, "whiteList")
            verify(findChild(pane, "whiteListHint").visible)
            compare(findChild(pane, "whiteListHint").text, "A white list blocks every site except the ones listed")
            verify(!box.checked)
            mouseClick(box)
            verify(box.checked)
            verify(saveButton().enabled)
            mouseClick(saveButton())
            tryVerify(() => (Settings.rules().blockList || {}).isWhite === true, 5000)
            verify(!saveButton().enabled)
            mouseClick(box)
            verify(saveButton().enabled)
        }

        function test_address_rule_data() {
            return [
                { tag: "two labels", text: "example.com", valid: true },
                { tag: "scheme and path", text: "https://news.example.org/today?x=1", valid: true },
                { tag: "ftp, upper case", text: "FTP://Files.Example.COM", valid: true },
                { tag: "short leading labels", text: "a.b.example.com", valid: true },
                { tag: "non-Latin", text: "пример.рф", valid: true },
                { tag: "path with blanks", text: "example.com/a b", valid: true },
                { tag: "no dot", text: "localhost", valid: false },
                { tag: "one-letter top label", text: "example.c", valid: false },
                { tag: "one-letter name label", text: "x.com", valid: false },
                { tag: "port", text: "example.com:8080", valid: false },
                { tag: "underscore", text: "my_site.com", valid: false },
                { tag: "blank", text: "exa mple.com", valid: false },
                { tag: "other scheme", text: "file://example.com", valid: false },
            ]
        }

        function test_address_rule(data) {
            const added = addRow()
            added.url = data.text
            compare(added.error, !data.valid)
            compare(pane.hasErrors(), !data.valid)
            compare(pane.urlValidator.test(data.text), data.valid)
            compare(saveButton().enabled, data.valid)
        }

        function test_typing_shows_and_clears_the_error() {
            const added = addRow()
            verify(added.textField.activeFocus)
            harness.typeText(added, "ab")
            verify(added.error)
            verify(findChild(pane, "incorrectAddress").visible)
            verify(!saveButton().enabled)
            harness.typeText(added, ".cd")
            compare(added.url, "ab.cd")
            verify(!added.error)
            verify(!findChild(pane, "incorrectAddress").visible)
            verify(saveButton().enabled)
        }

        function test_save_keeps_first_occurrences_of_valid_rows() {
            row(1).url = "News.example.org"
            addRow().url = "news.example.org"
            addRow().url = "bad"
            addRow()
            // With an invalid row Save is not possible.
            verify(!saveButton().enabled)
            row(3).url = "video.example.com"
            mouseClick(findChild(pane, "whiteList"))
            verify(saveButton().enabled)
            mouseClick(saveButton())
            verify(!saveButton().enabled)
            tryVerify(() => findChild(settings, "settingsToast").opacity > 0)
            tryVerify(() => (Settings.rules().blockList || {}).isWhite === true, 5000)
            compare(Settings.storedSites(), JSON.stringify(["news.example.org", "News.example.org", "video.example.com"]))
            compare(HsServerLink.blockList.sites, ["news.example.org", "News.example.org", "video.example.com"])
        }

        function rowTexts() {
            const texts = []
            for (let i = 0; i < pane.rows.count; ++i)
                texts.push(pane.rows.value(i))
            return texts
        }

        // A list pasted into a row: one row for each entry, read as an import reads it; a line
        // that is no address stays as typed, marked.
        function test_pasting_several_lines_adds_a_row_for_each() {
            clipboardSource.text = "https://www.example.org/forum/\n# ads\n0.0.0.0 ads.example.net tracker.example.net\n"
                + "ab\nnews.example.org\n\nпример.рф"
            clipboardSource.selectAll()
            clipboardSource.copy()
            const added = addRow()
            added.textField.paste()
            compare(rowTexts(), ["news.example.org", "video.example.com", "www.example.org/forum", "ads.example.net",
                                 "tracker.example.net", "пример.рф", "ab"])
            verify(pane.hasErrors())
            verify(!saveButton().enabled)
            compare(row(2).url, "www.example.org/forum")
            // Mending the one invalid row is all Save waits for.
            row(6).url = "ab.example.com"
            verify(saveButton().enabled)
        }

        // Another program changed the list while the page is open: the rows follow, unless the
        // user has changes of their own.
        function test_rows_follow_a_list_changed_elsewhere() {
            HsServerLink.blockList = { isWhite: false, sites: ["other.example.com"] }
            compare(rowTexts(), ["other.example.com"])
            verify(!saveButton().enabled)
            row(0).url = "mine.example.com"
            HsServerLink.blockList = { isWhite: false, sites: ["third.example.com"] }
            compare(rowTexts(), ["mine.example.com"])
            verify(saveButton().enabled)
        }

        function test_remove_and_undo() {
            const longUrl = "https://very-long-name.example.org/path"
            row(1).url = longUrl
            addRow()
            // An empty row goes without a message.
            mouseClick(findChild(row(2), "removeButton"))
            compare(pane.rows.count, 2)
            verify(snackbar.state !== "visible")

            mouseClick(findChild(row(1), "removeButton"))
            compare(pane.rows.count, 1)
            compare(snackbar.state, "visible")
            compare(snackbar.messageText, "Site " + longUrl.substring(0, 23) + "... removed")
            compare(snackbar.confirmButtonText, "Undo")
            compare(snackbar.dismissButtonText, "")
            verify(snackbar.isAutoHide)
            verify(saveButton().enabled)

            mouseClick(findChild(row(0), "removeButton"))
            compare(snackbar.messageText, "Site news.example.org removed")
            animationClock.skip(250)
            tryCompare(snackbar, "opacity", 1)
            mouseClick(findChild(snackbar, "confirmAction"))
            compare(pane.rows.count, 1)
            compare(row(0).url, "news.example.org")
            compare(snackbar.state, "hidden")
        }

        function test_removing_an_empty_row_keeps_the_undo() {
            row(0).url = ""
            addRow()
            mouseClick(findChild(row(1), "removeButton"))
            compare(snackbar.messageText, "Site video.example.com removed")
            // An empty row above it goes too: undo still brings the site back where it stood.
            mouseClick(findChild(row(0), "removeButton"))
            compare(pane.rows.count, 1)
            animationClock.skip(250)
            tryCompare(snackbar, "opacity", 1)
            mouseClick(findChild(snackbar, "confirmAction"))
            compare(pane.rows.count, 2)
            compare(row(0).url, "video.example.com")
            compare(row(1).url, "")
        }

        function test_undo_after_leaving_does_nothing() {
            mouseClick(findChild(row(0), "removeButton"))
            compare(snackbar.state, "visible")
            settings.changeTab(0)
            compare(snackbar.state, "hidden")
            tryVerify(() => Settings.storedSites() === JSON.stringify(["video.example.com"]), 5000)
            snackbar.confirmButtonClicked()
            settings.changeTab(2)
            Settings.waitForPage(this, settings)
            compare(pane.rows.count, 1)
            compare(row(0).url, "video.example.com")
        }

        function test_editing_hides_the_snackbar() {
            mouseClick(findChild(row(0), "removeButton"))
            compare(snackbar.state, "visible")
            row(0).textField.forceActiveFocus()
            harness.typeText(row(0), "s")
            compare(snackbar.state, "hidden")
        }

        function test_leaving_saves_the_valid_rows() {
            addRow().url = "new.example.net"
            addRow().url = "nonsense"
            // The main window may hide the window directly; leaving drops the invalid row.
            settings.visible = false
            tryVerify(() => Settings.storedSites() === JSON.stringify(["news.example.org", "video.example.com", "new.example.net"]), 5000)
        }

        function test_entering_builds_rows_on_demand() {
            const many = []
            for (let i = 0; i < 2000; ++i)
                many.push("site" + i + ".example.com")
            settings.changeTab(0)
            HsServerLink.blockList = { isWhite: false, sites: many }
            settings.changeTab(2)
            compare(pane.rows.count, 2000)
            verify(pane.list.count === 2000)
            // Only what shows (and a little around it) exists as rows.
            let made = 0
            for (let i = 0; i < 2000; ++i) {
                if (pane.list.itemAtIndex(i))
                    made += 1
            }
            verify(made < 40, "rows made: " + made)
            compare(row(1999).url, "site1999.example.com")
        }
    }
}
