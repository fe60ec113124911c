// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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

    function saveOnlyCorrect() {
        const valid = []
        for (let i = 0; i < rowModel.count; ++i) {
            const value = rowModel.get(i).value
            if (urlValidator.test(value))
                valid.push(value)
        }
        clientManager.blockList = { isWhite: whiteList.checked, sites: getUniqueValues(valid) }
        isSiteListChanged = false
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

    function removeRow(index) {
        if (index < 0 || index >= rowModel.count)
            return
        const text = rowModel.get(index).value
        if (isSiteListLoaded)
            isSiteListChanged = true
        if (isInvalid(text))
            invalidCount -= 1
        rowModel.remove(index)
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

    Connections {
        target: root.settingsSnackbar
        function onConfirmButtonClicked() {
            root.undoRemove()
        }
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
        opacity: 0.6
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
            onUrlChanged: root.editRow(row.index, row.url)
            onRemove: removeIndex => root.removeRow(removeIndex)
        }
    }

    HsPlaceholder {
        objectName: "emptyPlaceholder"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        opacity: 0.8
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
        color: HsStyle.labelBlockTimer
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
