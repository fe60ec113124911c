// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import CorvantisHushwell
import "../../SimpleControls"
import "../../SpecialControls"
import "../../Singletons"

// The schedule editor. The rows edit the GUI's own interval list in place; the list reaches
// the server only when it is sent (on Save, and on leaving the page without overlaps).
HsSettingsPage {
    id: root

    property HsToast settingsToast
    property HsSnackbar settingsSnackbar

    // The rows have been built; only edits after that count as changes.
    property bool scheduleWasLoaded: false
    // Changed since last sent: enables Save.
    property bool scheduleWasChanged: false
    // Saving now would start a block at once.
    property bool immediateBlock: false
    // For tests: the rows' view.
    readonly property alias list: intervalView

    // Highlights the first overlapping pair; true when there is one.
    function checkIntervals() {
        intervalView.highlightRows = HsScheduleEditor.checkIntervals()
        return intervalView.highlightRows.length > 0
    }

    function autocorrectOnSave() {
        intervalView.highlightRows = []
        HsScheduleEditor.mergeIntervals(true)
        HsScheduleEditor.sendIntervals()
    }

    function showErrorSnackbar() {
        settingsSnackbar.show(qsTr("We found the error during saving: highlighted intervals is overlapping. Do you want to fix them manually or automatically?"),
                              qsTr("Manually"), qsTr("Automatically"), false)
    }

    function updateWarning() {
        immediateBlock = HsScheduleEditor.checkImmediatelyBlock()
    }

    function markLoaded() {
        scheduleWasLoaded = true
    }

    function save() {
        if (checkIntervals()) {
            showErrorSnackbar()
            return
        }
        immediateBlock = false
        HsScheduleEditor.sendIntervals()
        settingsToast.show()
        scheduleWasChanged = false
    }

    function addInterval() {
        HsScheduleEditor.addEmptyInterval()
        intervalView.forceLayout()
        intervalView.positionViewAtEnd()
        scheduleWasChanged = true
    }

    function rowChanged() {
        if (scheduleWasLoaded && shown)
            scheduleWasChanged = true
        updateWarning()
        settingsSnackbar.hide()
    }

    // `byKeyboard`: the row's remove button was pressed from the keyboard.
    function removeRow(index, byKeyboard) {
        // No row is current while one goes: the row that took its place would pass the focus
        // into its start field, which empties it for typing.
        intervalView.currentIndex = -1
        HsScheduleEditor.intervalModel.remove(index)
        buttons.focusAfterRemoval(intervalView, index, byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        if (shown)
            scheduleWasChanged = true
        updateWarning()
    }

    // The rows always show the live list: nothing to load. The warning follows the clock and
    // the mode, which may have moved on since the page was last shown.
    function enter() {
        updateWarning()
        // Without rows nothing is built that could mark the rows as loaded.
        if (intervalView.count === 0)
            markLoaded()
    }

    function leave() {
        settingsSnackbar.hide()
        if (checkIntervals()) {
            intervalView.highlightRows = []
            return
        }
        HsScheduleEditor.sendIntervals()
        scheduleWasChanged = false
    }

    title: qsTr("Schedule")
    enabled: shown

    Connections {
        target: root.settingsSnackbar
        function onConfirmButtonClicked() {
            if (!root.shown)
                return
            intervalView.highlightRows = []
            HsScheduleEditor.mergeIntervals()
        }
    }

    ListView {
        id: intervalView
        objectName: "intervalList"

        // The rows of the last overlap found, read by the rows themselves.
        property var highlightRows: []

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.bottom: buttons.top
        anchors.bottomMargin: HsStyle.spacing
        width: parent.width + 7
        spacing: 18
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: HsScheduleEditor.intervalModel
        // Rows take the focus themselves (a row that gains it becomes current).
        keyNavigationEnabled: false

        ScrollBar.vertical: HsScrollBar {
            parent: root
            x: root.width - width
            y: 0
            height: root.height
            policy: intervalView.contentHeight > intervalView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: HsIntervalDelegate {
            id: row
            onCreated: {
                Qt.callLater(root.updateWarning) // qmllint disable type
                // Rows built in one go are all in place by the time this runs.
                Qt.callLater(root.markLoaded)
            }
            onChanged: root.rowChanged()
            onRemoved: root.removeRow(row.index, row.removeFocused)
        }
    }

    HsPlaceholder {
        objectName: "emptyPlaceholder"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        opacity: HsStyle.secondaryTextOpacity
        visible: intervalView.count === 0
        iconName: "Placeholder_Schedule"
        title: qsTr("Schedule is empty")
        titleSize: HsStyle.mediumFontSize
        titleDemiBold: false
    }

    HsLabel {
        objectName: "immediateBlockWarning"
        x: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: HsStyle.spacing050
        // Longer wording wraps before the buttons rather than running under them.
        width: buttons.x - x - 15
        wrapMode: Text.WordWrap
        text: qsTr("Blocking the app immediately after saving")
        color: HsStyle.errorText
        visible: root.immediateBlock
    }

    HsAddSaveButtons {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        saveEnabled: root.scheduleWasChanged
        onAddClicked: root.addInterval()
        onSaveClicked: root.save()
    }
}
