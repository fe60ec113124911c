// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt.labs.platform as Platform
import "../../SimpleControls"
import "../../SpecialControls"
import "../../Singletons"

// The site list page: the addresses to block, edited row by row. The valid rows are saved as
// the block list on Save and whenever the page is left.
HsSettingsPage {
    id: root

    property HsToast settingsToast
    property HsSnackbar settingsSnackbar

    property bool isSiteListLoaded: false
    property bool isSiteListChanged: false
    property int indexOfRemovedUrl: -1
    property string removedUrl: ""
    // The address rule with a regular expression's test(). The rule itself lives in
    // utils.isValidSiteAddress, which the rows use too, so rows and page always agree.
    readonly property var urlValidator: ({ test: text => utils.isValidSiteAddress(text) })
    // Non-empty rows that fail the rule. Kept up to date row by row, so that no keystroke
    // looks at the whole list.
    property int invalidCount: 0
    readonly property bool canSave: isSiteListChanged && invalidCount === 0
    // For tests and benchmarks: the rows and their view.
    readonly property alias rows: rowModel
    readonly property alias list: siteView

    function isInvalid(text) {
        return text.length > 0 && !urlValidator.test(text)
    }

    function hasErrors() {
        return invalidCount > 0
    }

    // The values without repeats; each first occurrence stays in its place. An object without a
    // prototype is the lookup: this engine's Set searches linearly, too slow for whole block lists.
    function getUniqueValues(values) {
        const seen = Object.create(null)
        const unique = []
        for (const value of values) {
            if (seen[value] !== true) {
                seen[value] = true
                unique.push(value)
            }
        }
        return unique
    }

    function elideUrl(url, length) {
        return url.length < length ? url : url.substring(0, length - 3) + "..."
    }

    function init() {
        const blockList = clientManager.blockList
        const sites = blockList && Array.isArray(blockList.sites) ? blockList.sites : []
        const loaded = sites.map(site => ({ value: String(site) }))
        rowModel.clear()
        rowModel.append(loaded)
        if (blockList && blockList.isWhite !== undefined)
            whiteList.checked = blockList.isWhite === true
        let invalid = 0
        for (const row of loaded) {
            if (isInvalid(row.value))
                invalid += 1
        }
        invalidCount = invalid
        indexOfRemovedUrl = -1
        removedUrl = ""
        isSiteListChanged = false
        isSiteListLoaded = true
    }

    // The rows that Save keeps: valid, each text once.
    function validValues() {
        const valid = []
        for (let i = 0; i < rowModel.count; ++i) {
            const value = rowModel.get(i).value
            if (urlValidator.test(value))
                valid.push(value)
        }
        return getUniqueValues(valid)
    }

    function saveOnlyCorrect() {
        clientManager.blockList = { isWhite: whiteList.checked, sites: validValues() }
        isSiteListChanged = false
    }

    // Every row's text but the one at `except`.
    function values(except) {
        const found = []
        for (let i = 0; i < rowModel.count; ++i) {
            if (i !== except)
                found.push(rowModel.get(i).value)
        }
        return found
    }

    // Rows for the entries of a file, after the others; a change like any other.
    function importFile(file) {
        const result = utils.readSiteListFile(file, values(-1))
        if (!result.ok) {
            importResult.show(result.error, [])
            return
        }
        for (const site of result.sites)
            rowModel.append({ value: site })
        if (result.sites.length > 0 && isSiteListLoaded)
            isSiteListChanged = true
        siteView.positionViewAtEnd()
        settingsSnackbar.hide()
        importResult.show(result.summary, result.skipped)
    }

    function exportFile(file) {
        const sites = validValues()
        const error = utils.writeSiteListFile(file, sites)
        settingsSnackbar.show(error !== "" ? error : qsTr("%n sites exported", "", sites.length), "", "", true)
    }

    // Several lines pasted into a row: one row for each entry they hold, read as an import reads
    // them (URLs give their host and path, hosts-file lines their names), in place of that row
    // and after it; a line that is no address stays as typed, marked, for the user to mend.
    function pasteRows(index, text) {
        const result = utils.readSiteListText(text, values(index))
        const rows = result.sites.concat(result.invalid)
        editRow(index, rows.length > 0 ? rows[0] : "")
        for (let i = 1; i < rows.length; ++i) {
            rowModel.insert(index + i, { value: rows[i] })
            if (isInvalid(rows[i]))
                invalidCount += 1
        }
    }

    function addRow() {
        rowModel.append({ value: "" })
        siteView.forceLayout()
        siteView.positionViewAtEnd()
        const row = siteView.itemAtIndex(rowModel.count - 1) as HsSiteDelegate
        if (row)
            row.textField.forceActiveFocus()
    }

    function editRow(index, text) {
        if (index < 0 || index >= rowModel.count)
            return
        const old = rowModel.get(index).value
        if (old === text)
            return
        if (isSiteListLoaded)
            isSiteListChanged = true
        invalidCount += (isInvalid(text) ? 1 : 0) - (isInvalid(old) ? 1 : 0)
        rowModel.setProperty(index, "value", text)
        settingsSnackbar.hide()
    }

    // `byKeyboard`: the row's remove button was pressed from the keyboard.
    function removeRow(index, byKeyboard) {
        if (index < 0 || index >= rowModel.count)
            return
        const text = rowModel.get(index).value
        if (isSiteListLoaded)
            isSiteListChanged = true
        if (isInvalid(text))
            invalidCount -= 1
        rowModel.remove(index)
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
        const at = Math.min(indexOfRemovedUrl, rowModel.count)
        const text = removedUrl
        indexOfRemovedUrl = -1
        removedUrl = ""
        rowModel.insert(at, { value: text })
        if (isInvalid(text))
            invalidCount += 1
        if (isSiteListLoaded)
            isSiteListChanged = true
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

    ListModel {
        id: rowModel
    }

    // Another program (hushwellctl) changed the list while the page is open: the rows follow,
    // unless the user has changes of their own, which Save would send.
    Connections {
        target: clientManager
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
        visible: rowModel.count > 0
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
        model: rowModel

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
        visible: rowModel.count === 0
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
        visible: root.invalidCount > 0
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
