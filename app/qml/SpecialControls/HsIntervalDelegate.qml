// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// One schedule row: start and end time, days and a remove button. Every edit is written into
// the row's interval at once.
FocusScope {
    id: root

    // Set by the list: the row's number and its model row (seconds after midnight and a day
    // string), which the row also writes.
    required property int index
    required property var model

    readonly property alias startTime: startBox.value
    readonly property alias endTime: endBox.value
    readonly property alias days: daySelector.selectedDays
    // The list the row lives in, which holds `highlightRows`, the rows of the last overlap found.
    // That list is a ListView of its user's with a property of its own, no type that could be
    // named here: it is taken as it comes.
    readonly property var view: ListView.view
    readonly property var highlightRows: view ? view.highlightRows : undefined
    readonly property bool error: highlightRows ? highlightRows.indexOf(index) >= 0 : false
    readonly property int modelStart: model.start
    readonly property int modelEnd: model.end
    readonly property string modelDays: model.days
    property bool built: false

    signal created()
    signal changed()
    signal removed()

    // The remove button has the keyboard focus, and shows its ring.
    readonly property bool removeFocused: removeButton.visualFocus

    function focusRemoveButton(reason) {
        removeButton.forceActiveFocus(reason)
    }

    width: row.width
    height: 32

    // The model may change under the row (merging rewrites rows in place).
    onModelStartChanged: startBox.value = modelStart / 60
    onModelEndChanged: endBox.value = modelEnd / 60
    onModelDaysChanged: daySelector.selectedDays = modelDays

    onActiveFocusChanged: {
        if (activeFocus) {
            if (ListView.view)
                ListView.view.currentIndex = root.index
        } else {
            startBox.focus = true
        }
    }

    Component.onCompleted: {
        // The boxes may have pulled a stored time into their limits: keep the row and the
        // interval alike. Building the row is not an edit, so nothing is announced.
        if (startBox.value * 60 !== modelStart)
            root.model.start = startBox.value * 60
        if (endBox.value * 60 !== modelEnd)
            root.model.end = endBox.value * 60
        built = true
        created()
    }

    Row {
        id: row
        spacing: HsStyle.spacing050

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: -2

            HsLabel {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                text: (root.index + 1) + "."
                font.pixelSize: HsStyle.smallFontSize
                opacity: HsStyle.secondaryTextOpacity
            }

            HsTimeOfDaySpinBox {
                id: startBox
                objectName: "startBox"
                accessibleLabel: qsTr("Start")
                anchors.verticalCenter: parent.verticalCenter
                focus: true
                to: 1435
                value: root.modelStart / 60

                onValueChanged: {
                    if (!root.built || value * 60 === root.modelStart)
                        return
                    root.model.start = value * 60
                    root.changed()
                }
            }

            HsIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 24
                source: HsUtils.iconPath("Icon_arrow", false)
            }

            HsTimeOfDaySpinBox {
                id: endBox
                objectName: "endBox"
                accessibleLabel: qsTr("End")
                anchors.verticalCenter: parent.verticalCenter
                from: startBox.value + 5
                value: root.modelEnd / 60

                // An end typed before the start's five minutes moves the start down, as a later
                // start moves the end up: the time typed is the time taken.
                onTypedOutsideLimits: minutes => {
                    if (minutes < from)
                        startBox.value = Math.max(0, minutes - 5)
                }

                onValueChanged: {
                    if (!root.built || value * 60 === root.modelEnd)
                        return
                    root.model.end = value * 60
                    root.changed()
                }
            }
        }

        HsDaySelector {
            id: daySelector
            objectName: "daySelector"
            anchors.verticalCenter: parent.verticalCenter
            selectedDays: root.modelDays

            onSelectedDaysChanged: {
                if (!root.built || selectedDays === root.modelDays)
                    return
                root.model.days = selectedDays
                root.changed()
            }
        }

        HsRoundButton {
            id: removeButton
            objectName: "removeButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            image.source: HsUtils.iconPath("Icon_Close", HsStyle.nightMode)
            Accessible.name: qsTr("Remove")
            onClicked: {
                root.removed()
                root.changed()
            }
        }
    }

    Rectangle {
        x: 22
        anchors.bottom: parent.bottom
        width: parent.width - 22 - 45
        height: 1
        color: root.error ? HsStyle.errorRowHighlightColor : "transparent"
    }
}
