// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// Seven day cells; the selection is a string of day digits in the order they were chosen.
Rectangle {
    id: root

    property string selectedDays

    // Removes the first occurrence of the day's digit, or appends it.
    function toggleDay(day) {
        const digit = day.toString()
        const at = selectedDays.indexOf(digit)
        selectedDays = at >= 0 ? selectedDays.slice(0, at) + selectedDays.slice(at + 1) : selectedDays + digit
    }

    // Counts language switches: the day names come from the default locale, which is in
    // place once the catalogues have been switched.
    property int languageRevision: 0

    function dayName(day, revision) {
        return HsUtils.dayName(day)
    }

    width: 206
    height: 25
    radius: height
    color: "transparent"
    border.width: 1
    border.color: HsStyle.borderColor
    clip: true

    Connections {
        target: HsConfig
        function onTranslated() {
            root.languageRevision += 1
        }
    }

    Row {
        anchors.centerIn: parent

        Repeater {
            model: 7

            Item {
                id: cell

                required property int index
                readonly property int day: index + 1
                readonly property bool selected: root.selectedDays.indexOf(day.toString()) >= 0

                width: 27
                height: 24

                // The cell, not its label, is the check box and takes the focus by Tab: a
                // label keeps the role of static text whatever it is given, and screen readers
                // follow the focus.
                activeFocusOnTab: true
                Keys.onSpacePressed: root.toggleDay(cell.day)
                Keys.onReturnPressed: root.toggleDay(cell.day)
                Keys.onEnterPressed: root.toggleDay(cell.day)

                Accessible.role: Accessible.CheckBox
                Accessible.name: dayLabel.text
                Accessible.focusable: true
                Accessible.checkable: true
                Accessible.checked: cell.selected
                Accessible.onPressAction: root.toggleDay(cell.day)
                Accessible.onToggleAction: root.toggleDay(cell.day)

                HsLabel {
                    id: dayLabel
                    objectName: "day" + cell.day
                    anchors.centerIn: parent
                    text: root.dayName(cell.day, root.languageRevision)
                    font.pixelSize: HsStyle.smallFontSize
                    color: cell.selected ? HsStyle.accentText : HsStyle.unselectedDayColor
                }

                // The focused day: a frame inside the pill, whose clip would cut one around it.
                HsFocusFrame {
                    anchors.margins: 1
                    radius: 3
                    visible: cell.activeFocus
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: HsStyle.accentText
                    visible: cell.selected
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        root.toggleDay(cell.day)
                        cell.forceActiveFocus()
                    }
                }
            }
        }
    }
}
