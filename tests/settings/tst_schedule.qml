import QtQuick
import QtTest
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

        function rules() {
            try {
                return JSON.parse(harness.rules())
            } catch (e) {
                return {}
            }
        }

        // The schedule as the server stored it: [start, end, days] per row.
        function storedRows() {
            const list = rules().intervalList || []
            return JSON.stringify(list.map(row => [row.start, row.end, row.days]))
        }

        function modelRows() {
            const rows = []
            for (let i = 0; i < clientManager.intervalModel.count; ++i) {
                const row = clientManager.intervalModel.get(i)
                rows.push([row.start, row.end, row.days])
            }
            return JSON.stringify(rows)
        }

        // Replaces the schedule on both sides, as if it had come from the server.
        function setRows(rows) {
            clientManager.intervalModel.clear()
            for (const values of rows) {
                clientManager.addEmptyInterval()
                const row = clientManager.intervalModel.get(clientManager.intervalModel.count - 1)
                row.start = values[0]
                row.end = values[1]
                row.days = values[2]
            }
            clientManager.sendIntervals()
            tryVerify(() => storedRows() === JSON.stringify(rows), 5000)
        }

        function waitForPage() {
            const view = findChild(settings, "pageView")
            tryVerify(() => !view.contentItem.moving
                      && Math.abs(view.contentItem.contentX - view.currentIndex * view.width) < 1)
        }

        function open(rows) {
            setRows(rows)
            settings = createTemporaryObject(windowComponent, scene)
            pane = findChild(settings, "schedulePane")
            snackbar = findChild(settings, "settingsSnackbar")
            settings.showHide()
            settings.changeTab(3)
            waitForPage()
            tryVerify(() => pane.scheduleWasLoaded)
        }

        function row(index) {
            pane.list.positionViewAtIndex(index, ListView.Contain)
            tryVerify(() => pane.list.itemAtIndex(index) !== null)
            return pane.list.itemAtIndex(index)
        }

        function saveButton() {
            return findChild(pane, "saveButton")
        }

        function today() {
            const day = new Date().getDay()
            return day === 0 ? 7 : day
        }

        function initTestCase() {
            tryCompare(clientManager, "connected", true, 10000)
            // The server's full state has arrived.
            tryVerify(() => clientManager.blockList !== null && clientManager.blockList !== undefined, 5000)
        }

        function cleanup() {
            clientManager.appMode = 0
            if (settings) {
                findChild(settings, "errorPopup").close()
                settings.visible = false
            }
            setRows([])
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

            tryCompare(snackbar, "opacity", 1, 1000)
            mouseClick(findChild(snackbar, "confirmAction"))
            compare(modelRows(), JSON.stringify([[9 * 3600, 11 * 3600, "1"]]))
            compare(pane.list.highlightRows, [])
            // Nothing is sent before the next Save.
            wait(300)
            compare(storedRows(), JSON.stringify([[9 * 3600, 10 * 3600, "1"], [9.5 * 3600, (10 * 60 + 55) * 60, "1"]]))
            verify(saveButton().enabled)

            mouseClick(saveButton())
            tryVerify(() => storedRows() === JSON.stringify([[9 * 3600, 11 * 3600, "1"]]), 5000)
            verify(!saveButton().enabled)
            tryVerify(() => findChild(settings, "settingsToast").opacity > 0)
        }

        function test_manually_keeps_the_highlights() {
            open([[9 * 3600, 10 * 3600, "1"], [9.5 * 3600, 11 * 3600, "12"]])
            findChild(row(0), "startBox").decrease()
            mouseClick(saveButton())
            tryCompare(snackbar, "opacity", 1, 1000)
            mouseClick(findChild(snackbar, "dismissAction"))
            compare(snackbar.state, "hidden")
            compare(pane.list.highlightRows, [0, 1])
            compare(clientManager.intervalModel.count, 2)

            // Editing a row while the message shows hides it.
            mouseClick(saveButton())
            compare(snackbar.state, "visible")
            findChild(row(1), "daySelector").toggleDay(1)
            compare(snackbar.state, "hidden")
            mouseClick(saveButton())
            compare(pane.list.highlightRows, [])
            tryVerify(() => storedRows() === JSON.stringify([[(8 * 60 + 55) * 60, 10 * 3600, "1"], [9.5 * 3600, 11 * 3600, "2"]]), 5000)
        }

        function test_leaving_sends_unless_rows_overlap() {
            open([[9 * 3600, 10 * 3600, "1"]])
            findChild(row(0), "endBox").increase()
            settings.changeTab(0)
            tryVerify(() => storedRows() === JSON.stringify([[9 * 3600, (10 * 60 + 5) * 60, "1"]]), 5000)
            verify(!pane.scheduleWasChanged)

            settings.changeTab(3)
            waitForPage()
            mouseClick(findChild(pane, "addButton"))
            const added = row(1)
            findChild(added, "startBox").value = 9 * 60 + 30
            findChild(added, "endBox").value = 10 * 60
            findChild(added, "daySelector").toggleDay(1)
            // Hidden straight away (as the main window may do): the overlap is not sent.
            settings.visible = false
            compare(pane.list.highlightRows, [])
            wait(300)
            compare(storedRows(), JSON.stringify([[9 * 3600, (10 * 60 + 5) * 60, "1"]]))
        }

        function test_removing_the_last_row() {
            open([[9 * 3600, 10 * 3600, "1"]])
            verify(!findChild(pane, "emptyPlaceholder").visible)
            mouseClick(findChild(row(0), "removeButton"))
            compare(pane.list.count, 0)
            tryVerify(() => findChild(pane, "emptyPlaceholder").visible)
            verify(saveButton().enabled)
            mouseClick(saveButton())
            tryVerify(() => storedRows() === "[]", 5000)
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
            clientManager.appMode = 1
            const now = new Date()
            const minute = now.getHours() * 60 + now.getMinutes()
            mouseClick(findChild(pane, "addButton"))
            const added = row(0)
            const warning = findChild(pane, "immediateBlockWarning")
            findChild(added, "startBox").value = Math.min(1435, minute - minute % 5)
            findChild(added, "endBox").value = Math.min(1440, minute - minute % 5 + 60)
            verify(!warning.visible)
            findChild(added, "daySelector").toggleDay(today())
            verify(warning.visible)
            compare(warning.text, "Blocking the app immediately after saving")
            findChild(added, "daySelector").toggleDay(today())
            verify(!warning.visible)
            // Not in Timer mode.
            findChild(added, "daySelector").toggleDay(today())
            verify(warning.visible)
            clientManager.appMode = 0
            findChild(added, "startBox").decrease()
            verify(!warning.visible)
        }
    }
}
