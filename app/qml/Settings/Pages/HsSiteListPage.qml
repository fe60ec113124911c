// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt.labs.platform as Platform
import CorvantisHushwell
import "../../SimpleControls"
import "../../SpecialControls"
import "../../Singletons"

// The site list page: the addresses to block, edited row by row. The valid rows are saved as
// the block list on Save and whenever the page is left. The rows live in HsSiteListModel, which
// checks, loads, saves, imports and exports them; the page is a view of it.
HsSettingsPage {
    id: root

    property HsToast settingsToast
    property HsSnackbar settingsSnackbar

    property bool isSiteListLoaded: false
    property bool isSiteListChanged: false
    property int indexOfRemovedUrl: -1
    property string removedUrl: ""
    // The address rule with a regular expression's test(). The rule itself lives in
    // HsUtils.isValidSiteAddress, which the rows and the model use too, so all of them agree.
    readonly property var urlValidator: ({ test: text => HsUtils.isValidSiteAddress(text) })
    readonly property bool canSave: isSiteListChanged && HsSiteListModel.invalidCount === 0
    // For tests and benchmarks: the rows and their view.
    readonly property var rows: HsSiteListModel
    readonly property alias list: siteView

    function hasErrors() {
        return HsSiteListModel.invalidCount > 0
    }

    function elideUrl(url, length) {
        return url.length < length ? url : url.substring(0, length - 3) + "..."
    }

    function init() {
        const isWhite = HsSiteListModel.load()
        if (isWhite !== undefined)
            whiteList.checked = isWhite
        indexOfRemovedUrl = -1
        removedUrl = ""
        isSiteListChanged = false
        isSiteListLoaded = true
    }

    function saveOnlyCorrect() {
        HsSiteListModel.save(whiteList.checked)
        isSiteListChanged = false
    }

    function markChanged() {
        if (isSiteListLoaded)
            isSiteListChanged = true
    }

    // Rows for the entries of a file, after the others; a change like any other.
    function importFile(file) {
        const result = HsSiteListModel.importFile(file)
        if (!result.ok) { // qmllint disable type
            importResult.show(result.error, [])
            return
        }
        if (result.added > 0)
            markChanged()
        siteView.positionViewAtEnd()
        settingsSnackbar.hide()
        importResult.show(result.summary, result.skipped)
    }

    function exportFile(file) {
        const result = HsSiteListModel.exportFile(file)
        settingsSnackbar.show(result.error !== "" ? result.error : qsTr("%n sites exported", "", result.count), "", "", // qmllint disable type
                              true)
    }

    // Several lines pasted into a row: one row for each entry they hold, read as an import reads
    // them (URLs give their host and path, hosts-file lines their names), in place of that row
    // and after it; a line that is no address stays as typed, marked, for the user to mend.
    function pasteRows(index, text) {
        if (HsSiteListModel.pasteRows(index, text) === 0)
            return
        markChanged()
        settingsSnackbar.hide()
    }

    function addRow() {
        HsSiteListModel.insert(HsSiteListModel.count, "")
        siteView.forceLayout()
        siteView.positionViewAtEnd()
        const row = siteView.itemAtIndex(HsSiteListModel.count - 1) as HsSiteDelegate
        if (row)
            row.textField.forceActiveFocus()
    }

    function editRow(index, text) {
        if (!HsSiteListModel.setValue(index, text))
            return
        markChanged()
        settingsSnackbar.hide()
    }

    // `byKeyboard`: the row's remove button was pressed from the keyboard.
    function removeRow(index, byKeyboard) {
        if (index < 0 || index >= HsSiteListModel.count)
            return
        const text = HsSiteListModel.remove(index)
        markChanged()
        buttons.focusAfterRemoval(siteView, index, byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        if (text.length === 0) {
            // Nothing to bring back: an earlier removal stays undoable, at its shifted place.
            if (index < indexOfRemovedUrl)
                indexOfRemovedUrl -= 1
            return
        }
        indexOfRemovedUrl = index
        removedUrl = text
        settingsSnackbar.show(qsTr("Site %1 removed").arg(elideUrl(text, 26)), "", qsTr("Undo"), true)
    }

    function undoRemove() {
        if (!shown || indexOfRemovedUrl < 0)
            return
        const text = removedUrl
        HsSiteListModel.insert(indexOfRemovedUrl, text)
        indexOfRemovedUrl = -1
        removedUrl = ""
        markChanged()
    }

    function save() {
        saveOnlyCorrect()
        settingsToast.show()
    }

    function enter() {
        init()
    }

    function leave() {
        isSiteListLoaded = false
        isSiteListChanged = false
        saveOnlyCorrect()
        settingsSnackbar.hide()
    }

    title: qsTr("Site list")
    enabled: shown

    // Another program (hushwellctl) changed the list while the page is open: the rows follow,
    // unless the user has changes of their own, which Save would send.
    Connections {
        target: HsSiteListModel
        function onBlockListChanged() {
            if (root.shown && root.isSiteListLoaded && !root.isSiteListChanged)
                root.init()
        }
    }

    Connections {
        target: root.settingsSnackbar
        function onConfirmButtonClicked() {
            root.undoRemove()
        }
    }

    // Import and Export, level with the page's title.
    Row {
        anchors.right: parent.right
        y: -root.topPadding + 14
        spacing: HsStyle.spacing050

        HsButton {
            objectName: "importButton"
            flat: true
            Material.foreground: HsStyle.label
            text: qsTr("Import…")
            onClicked: importDialog.open()
        }

        HsButton {
            objectName: "exportButton"
            flat: true
            Material.foreground: HsStyle.label
            text: qsTr("Export…")
            onClicked: exportDialog.open()
        }
    }

    Platform.FileDialog {
        id: importDialog
        title: qsTr("Import a site list")
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: [qsTr("Site lists (*.txt *.list *.hosts hosts)"), qsTr("All files (*)")]
        onAccepted: root.importFile(file)
    }

    Platform.FileDialog {
        id: exportDialog
        title: qsTr("Export the site list")
        fileMode: Platform.FileDialog.SaveFile
        defaultSuffix: "txt"
        nameFilters: [qsTr("Text files (*.txt)"), qsTr("All files (*)")]
        currentFile: folder + "/" + qsTr("sites") + ".txt"
        folder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation)
        onAccepted: root.exportFile(file)
    }

    HsImportResult {
        id: importResult
        objectName: "importResult"
    }

    HsCheckBox {
        id: whiteList
        objectName: "whiteList"
        // The box, not its padding, lines up with the rows.
        x: -leftPadding
        text: qsTr("White list")
        visible: HsSiteListModel.count > 0
        // Ticking it is a change like any other: Save takes it to the server.
        onToggled: {
            if (root.isSiteListLoaded)
                root.isSiteListChanged = true
        }
    }

    HsLabel {
        id: whiteListHint
        objectName: "whiteListHint"
        anchors.top: whiteList.bottom
        anchors.topMargin: -4
        // Under the box's words.
        x: whiteList.x + whiteList.contentItem.x
        width: parent.width - x
        elide: Text.ElideRight
        opacity: HsStyle.secondaryTextOpacity
        font.pixelSize: HsStyle.xSmallFontSize
        visible: whiteList.visible
        text: qsTr("A white list blocks every site except the ones listed")
    }

    ListView {
        id: siteView
        objectName: "siteList"

        anchors.top: whiteListHint.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.bottomMargin: HsStyle.spacing
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: HsSiteListModel

        ScrollBar.vertical: HsScrollBar {
            parent: root
            x: root.width - width
            y: 0
            height: root.height
            policy: siteView.contentHeight > siteView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: HsSiteDelegate {
            id: row

            required property string value

            url: row.value
            onUrlChanged: {
                if (/[\r\n]/.test(row.url))
                    root.pasteRows(row.index, row.url)
                else
                    root.editRow(row.index, row.url)
            }
            onRemove: removeIndex => root.removeRow(removeIndex, row.removeFocused)
        }
    }

    HsPlaceholder {
        objectName: "emptyPlaceholder"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        opacity: HsStyle.secondaryTextOpacity
        visible: HsSiteListModel.count === 0
        iconName: "Placeholder_Timer"
        title: qsTr("Site list is empty")
        titleSize: HsStyle.mediumFontSize
        titleDemiBold: false
    }

    HsLabel {
        objectName: "incorrectAddress"
        anchors.left: parent.left
        anchors.verticalCenter: buttons.verticalCenter
        text: qsTr("Incorrect address")
        color: HsStyle.errorText
        visible: root.hasErrors()
    }

    HsAddSaveButtons {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        saveEnabled: root.canSave
        saveTextDemiBold: true
        onAddClicked: root.addRow()
        onSaveClicked: root.save()
    }
}
