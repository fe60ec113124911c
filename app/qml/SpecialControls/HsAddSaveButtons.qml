// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// The Add and Save pair at the foot of an editable list: a square Add showing a plus, and a
// Save as wide as its tick and word, greyed out while there is nothing to save.
Row {
    id: root

    property alias saveEnabled: saveButton.enabled
    property bool saveTextDemiBold: false

    signal addClicked()
    signal saveClicked()

    // After the row at `index` of `view` (the list above) has gone, the focus goes on to the
    // remove button of the row that took its place (or of the one above it), or to Add once no row
    // is left: never into a field of a row, which would empty it for typing. A removal from the
    // keyboard passes Qt.TabFocusReason, so that the ring moves on with the focus.
    function focusAfterRemoval(view, index, reason) {
        view.forceLayout()
        const next = Math.min(index, view.count - 1)
        if (next >= 0) {
            view.positionViewAtIndex(next, ListView.Contain)
            const row = view.itemAtIndex(next)
            if (row) {
                row.focusRemoveButton(reason)
                return
            }
        }
        addButton.forceActiveFocus(reason)
    }

    spacing: HsStyle.spacing075

    HsButtonMiddle {
        id: addButton
        objectName: "addButton"
        width: 36
        leftPadding: 0
        rightPadding: 0
        text: qsTr("Add")
        onClicked: root.addClicked()

        contentItem: Item {
            HsIcon {
                anchors.centerIn: parent
                size: 24
                source: HsUtils.iconPath("Icon_Add", HsStyle.nightMode)
            }
        }
    }

    HsButtonMiddle {
        id: saveButton
        objectName: "saveButton"
        // As wide as its content and 12 px on either side.
        leftPadding: 12
        rightPadding: 12
        text: qsTr("Save")
        onClicked: root.saveClicked()

        contentItem: Row {
            spacing: HsStyle.spacing025

            HsIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 24
                source: HsUtils.iconPath(saveButton.enabled ? "check" : "check_disabled", HsStyle.nightMode)
            }

            // The foreground colour on a disabled button would hardly show.
            HsLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: saveButton.text
                demiBold: root.saveTextDemiBold
                color: saveButton.enabled ? HsStyle.buttonForeground
                                          : HsStyle.nightMode ? HsStyle.blackDisabled : HsStyle.whiteDisabled
            }
        }
    }
}
