// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "settings.js" as Settings
import "qrc:/qml/Settings"

// The schedule page in the real settings window, sending to the real server.
Item {
    id: scene
    width: 100
    height: 100

    Component {
        id: windowComponent
        HsSettingsMain {}
    }

    TestCase {
        name: "Schedule"
        when: windowShown

        property var settings
        property var pane
        property var snackbar

        function open(rows) {
            Settings.setRows(this, rows)
            settings = createTemporaryObject(windowComponent, scene)
            pane = findChild(settings, "scheduleEditor")
            snackbar = findChild(settings, "settingsSnackbar")
            settings.showHide()
            settings.changeTab(3)
            Settings.waitForPage(this, settings)
            tryVerify(() => pane.scheduleWasLoaded)
        }

        function row(index) {
            return Settings.listRow(this, pane.list, index)
        }

        function saveButton() {
            return findChild(pane, "saveButton")
        }

        function initTestCase() {
            Settings.waitForServer(this)
        }

        function cleanup() {
            HsServerLink.appMode = 0
            if (settings) {
                findChild(settings, "errorPopup").close()
                settings.visible = false
            }
            Settings.setRows(this, [])
        }

        function test_building_rows_is_no_change() {
            open([[9 * 3600, 10 * 3600, "1"], [11 * 3600, 12 * 3600, "23"]])
            compare(pane.list.count, 2)
            verify(!saveButton().enabled)
            verify(!findChild(pane, "immediateBlockWarning").visible)
        }

        function test_overlap_save_and_automatic_fix() {
            open([[9 * 3600, 10 * 3600, "1"], [9.5 * 3600, (10 * 60 + 55) * 60, "1"]])
            findChild(row(1), "endBox").increase()
            verify(saveButton().enabled)
            mouseClick(saveButton())
            compare(pane.list.highlightRows, [0, 1])
            verify(row(0).error && row(1).error)
            compare(snackbar.state, "visible")
            compare(snackbar.messageText, "We found the error during saving: highlighted intervals is overlapping. Do you want to fix them manually or automatically?")
            compare(snackbar.dismissButtonText, "Manually")
            compare(snackbar.confirmButtonText, "Automatically")
            verify(!snackbar.isAutoHide)
            verify(saveButton().enabled)

            animationClock.skip(250)

            tryCompare(snackbar, "opacity", 1)
            mouseClick(findChild(snackbar, "confirmAction"))
            compare(Settings.modelRows(), JSON.stringify([[9 * 3600, 11 * 3600, "1"]]))
            compare(pane.list.highlightRows, [])
            // Nothing is sent before the next Save.
            wait(300)
            compare(Settings.storedRows(), JSON.stringify([[9 * 3600, 10 * 3600, "1"], [9.5 * 3600, (10 * 60 + 55) * 60, "1"]]))
            verify(saveButton().enabled)

            mouseClick(saveButton())
            tryVerify(() => Settings.storedRows() === JSON.stringify([[9 * 3600, 11 * 3600, "1"]]), 5000)
            verify(!saveButton().enabled)
            tryVerify(() => findChild(settings, "settingsToast").opacity > 0)
        }

        function test_manually_keeps_the_highlights() {
            open([[9 * 3600, 10 * 3600, "1"], [9.5 * 3600, 11 * 3600, "12"]])
            findChild(row(0), "startBox").decrease()
            mouseClick(saveButton())
            animationClock.skip(250)
            tryCompare(snackbar, "opacity", 1)
            mouseClick(findChild(snackbar, "dismissAction"))
            compare(snackbar.state, "hidden")
            compare(pane.list.highlightRows, [0, 1])
            compare(HsScheduleEditor.intervalModel.count, 2)

            // Editing a row while the message shows hides it.
            mouseClick(saveButton())
            compare(snackbar.state, "visible")
            findChild(row(1), "daySelector").toggleDay(1)
            compare(snackbar.state, "hidden")
            mouseClick(saveButton())
            compare(pane.list.highlightRows, [])
            tryVerify(() => Settings.storedRows() === JSON.stringify([[(8 * 60 + 55) * 60, 10 * 3600, "1"], [9.5 * 3600, 11 * 3600, "2"]]), 5000)
        }

        function test_leaving_sends_unless_rows_overlap() {
            open([[9 * 3600, 10 * 3600, "1"]])
            findChild(row(0), "endBox").increase()
            settings.changeTab(0)
            tryVerify(() => Settings.storedRows() === JSON.stringify([[9 * 3600, (10 * 60 + 5) * 60, "1"]]), 5000)
            verify(!pane.scheduleWasChanged)

            settings.changeTab(3)
            Settings.waitForPage(this, settings)
            mouseClick(findChild(pane, "addButton"))
            const added = row(1)
            findChild(added, "startBox").value = 9 * 60 + 30
            findChild(added, "endBox").value = 10 * 60
            findChild(added, "daySelector").toggleDay(1)
            // Hidden straight away (as the main window may do): the overlap is not sent.
            settings.visible = false
            compare(pane.list.highlightRows, [])
            wait(300)
            compare(Settings.storedRows(), JSON.stringify([[9 * 3600, (10 * 60 + 5) * 60, "1"]]))
        }

        function test_removing_the_last_row() {
            open([[9 * 3600, 10 * 3600, "1"]])
            verify(!findChild(pane, "emptyPlaceholder").visible)
            mouseClick(findChild(row(0), "removeButton"))
            compare(pane.list.count, 0)
            tryVerify(() => findChild(pane, "emptyPlaceholder").visible)
            verify(saveButton().enabled)
            mouseClick(saveButton())
            tryVerify(() => Settings.storedRows() === "[]", 5000)
        }

        function test_added_row_is_a_change() {
            open([])
            mouseClick(findChild(pane, "addButton"))
            compare(pane.list.count, 1)
            verify(saveButton().enabled)
            verify(row(0))
        }

        function test_immediate_block_warning() {
            open([])
            HsServerLink.appMode = 1
            const now = new Date()
            const minute = now.getHours() * 60 + now.getMinutes()
            mouseClick(findChild(pane, "addButton"))
            const added = row(0)
            const warning = findChild(pane, "immediateBlockWarning")
            findChild(added, "startBox").value = Math.min(1435, minute - minute % 5)
            findChild(added, "endBox").value = Math.min(1440, minute - minute % 5 + 60)
            verify(!warning.visible)
            findChild(added, "daySelector").toggleDay(Settings.today())
            verify(warning.visible)
            compare(warning.text, "Blocking the app immediately after saving")
            findChild(added, "daySelector").toggleDay(Settings.today())
            verify(!warning.visible)
            // Not in Timer mode.
            findChild(added, "daySelector").toggleDay(Settings.today())
            verify(warning.visible)
            HsServerLink.appMode = 0
            findChild(added, "startBox").decrease()
            verify(!warning.visible)
        }
    }
}
