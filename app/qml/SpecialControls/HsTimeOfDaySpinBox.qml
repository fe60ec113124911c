// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Material
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// A time of day in minutes (0 to 1440) shown as HH:MM, stepped by the arrows or typed.
FocusScope {
    id: root

    property bool editable: true
    property int from: 0
    property int to: 1440
    property int value: 0
    property int stepSize: 5
    property int fontPixelSize: HsStyle.smallFontSize
    // What the time is, for screen readers ("Start", "End"); its parts are named after it.
    property string accessibleLabel

    function accessibleName(part) {
        return root.accessibleLabel.length > 0 ? root.accessibleLabel + ": " + part : part
    }

    readonly property string valueText: HsUtils.minutesToHM(value)
    // A typed hour that waits for its minutes: no minute of it lies within the limits with the
    // minutes kept (23 in a box that cannot go below 24:00). -1 while there is none.
    property int pendingHour: -1
    readonly property string hoursText: pendingHour >= 0 ? HsUtils.minutesToHM(pendingHour * 60).split(":")[0]
                                                         : valueText.split(":")[0]
    readonly property string minutesText: valueText.split(":")[1]
    // 24 is typed only where 24:00 can be had.
    readonly property int maxHour: to >= 1440 ? 24 : 23

    // A whole time was typed that lies outside the limits. The box then takes the nearest limit;
    // a handler may first move the limits to make room for the time.
    signal typedOutsideLimits(int minutes)

    function clamped(v) {
        return Math.max(from, Math.min(to, v))
    }

    function typeTime(minutes) {
        pendingHour = -1
        const time = Math.min(minutes, 1440)
        if (time < from || time > to)
            typedOutsideLimits(time)
        value = clamped(time)
    }

    // The hour with the minutes kept, pulled within the limits as long as that keeps the hour;
    // otherwise the hour waits for the minutes to be typed, so that the time is taken whole.
    function typeHour(hour) {
        const lowest = Math.max(from, hour * 60)
        const highest = Math.min(to, hour * 60 + 59)
        if (lowest > highest) {
            pendingHour = hour
            return
        }
        pendingHour = -1
        value = Math.max(lowest, Math.min(highest, hour * 60 + value % 60))
    }

    // An hour typed alone, when the box is left, keeps the minutes the value had.
    function applyPendingHour() {
        if (pendingHour >= 0)
            typeTime(pendingHour * 60 + value % 60)
    }

    // Writes only a value that lies outside the limits, so that a binding on `value` survives.
    function clampValue() {
        const limited = clamped(value)
        if (limited !== value)
            value = limited
    }

    // Off the step grid, a step first moves to the nearest multiple in that direction.
    function decrease() {
        pendingHour = -1
        const rest = value % stepSize
        value = clamped(value - (rest !== 0 ? rest : stepSize))
    }

    function increase() {
        pendingHour = -1
        const rest = value % stepSize
        value = clamped(value + (rest !== 0 ? stepSize - rest : stepSize))
    }

    width: 87
    height: 25

    // The value always lies within the limits. Should `from` ever exceed `to`, `from` wins,
    // so that the value settles instead of bouncing between the two.
    onValueChanged: clampValue()
    onFromChanged: clampValue()
    onToChanged: clampValue()
    onActiveFocusChanged: {
        if (activeFocus)
            return
        applyPendingHour()
        hoursField.focus = true
    }

    // Inline components do not see the ids of this document: they reach the box through `box`.
    component StepArea: MouseArea {
        id: area

        required property var box
        property bool up: false
        readonly property bool canStep: up ? box.value < box.to : box.value > box.from

        function step() {
            if (up)
                box.increase()
            else
                box.decrease()
        }

        width: box.height
        height: box.height
        enabled: canStep

        Accessible.role: Accessible.Button
        Accessible.name: box.accessibleName(up ? qsTr("Later") : qsTr("Earlier"))
        Accessible.onPressAction: area.step()

        onClicked: {
            step()
            // Ends any editing in the fields.
            box.forceActiveFocus()
            box.focus = false
        }

        Timer {
            interval: 150
            repeat: true
            running: area.pressed
            onTriggered: area.step()
        }

        HsIcon {
            anchors.centerIn: parent
            size: 24
            rotation: area.up ? 180 : 0
            source: area.canStep ? HsUtils.iconPath("Arrow_left", HsStyle.nightMode)
                                 : HsUtils.iconPath("Arrow_left_dis", false)
        }
    }

    component TimeField: TextInput {
        id: field

        required property var box
        // The text this field shows for the current value.
        property string valueDigits

        function showValue() {
            const at = cursorPosition
            text = valueDigits
            cursorPosition = at
        }

        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: box.fontPixelSize
        color: box.enabled ? HsStyle.label : Material.hintTextColor
        selectByMouse: true
        selectionColor: HsStyle.accent
        selectedTextColor: HsStyle.buttonForeground
        readOnly: !box.editable
        inputMask: "99;_"
        text: valueDigits
        // Both fields are Tab stops; Up and Down step the time as the arrows do.
        activeFocusOnTab: true
        Keys.onUpPressed: box.increase()
        Keys.onDownPressed: box.decrease()

        onActiveFocusChanged: {
            if (activeFocus) {
                text = ""
                cursorPosition = 0
            } else {
                text = valueDigits
            }
        }
        onValueDigitsChanged: {
            if (!activeFocus)
                text = valueDigits
        }
        onEditingFinished: {
            if (!acceptableInput)
                text = valueDigits
        }
        Keys.onEscapePressed: {
            box.applyPendingHour()
            field.focus = false
        }
    }

    Row {
        anchors.fill: parent

        StepArea {
            id: downArea
            objectName: "downArea"
            box: root
        }

        Item {
            width: root.width - 2 * root.height
            height: root.height

            Row {
                anchors.centerIn: parent
                height: parent.height

                TimeField {
                    id: hoursField
                    objectName: "hoursField"
                    box: root
                    focus: true
                    valueDigits: root.hoursText
                    Accessible.name: root.accessibleName(qsTr("Hours"))
                    // Blank, 0 or 1 and any digit; or 2 and a digit up to 3 (up to 4 where 24:00
                    // can be had).
                    validator: RegularExpressionValidator {
                        regularExpression: root.maxHour >= 24 ? /^(?:[_ 01][_ 0-9]?|2[_ 0-4]?)?$/
                                                              : /^(?:[_ 01][_ 0-9]?|2[_ 0-3]?)?$/
                    }

                    onActiveFocusChanged: {
                        // The hour is typed anew.
                        if (activeFocus)
                            root.pendingHour = -1
                    }
                    onTextEdited: {
                        if (!/^[0-9]{2}$/.test(text) || parseInt(text, 10) > root.maxHour)
                            return
                        root.typeHour(parseInt(text, 10))
                        showValue()
                        if (cursorPosition >= 2)
                            minutesField.forceActiveFocus()
                    }
                    Keys.onRightPressed: event => {
                        if (cursorPosition >= 2)
                            minutesField.forceActiveFocus()
                        else
                            event.accepted = false
                    }
                }

                HsLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    font.pixelSize: root.fontPixelSize
                    color: root.enabled ? HsStyle.label : Material.hintTextColor
                }

                TimeField {
                    id: minutesField
                    objectName: "minutesField"
                    box: root
                    valueDigits: root.minutesText
                    Accessible.name: root.accessibleName(qsTr("Minutes"))
                    validator: RegularExpressionValidator { regularExpression: /^(?:[_ 0-5][_ 0-9]?)?$/ }

                    onTextEdited: {
                        if (!/^[0-5][0-9]$/.test(text))
                            return
                        const hour = root.pendingHour >= 0 ? root.pendingHour : Math.floor(root.value / 60)
                        root.typeTime(hour * 60 + parseInt(text, 10))
                        showValue()
                    }
                    Keys.onLeftPressed: event => {
                        if (cursorPosition === 0)
                            hoursField.forceActiveFocus()
                        else
                            event.accepted = false
                    }
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Backspace && cursorPosition === 0)
                            hoursField.forceActiveFocus()
                        else
                            event.accepted = false
                    }
                }
            }
        }

        StepArea {
            id: upArea
            objectName: "upArea"
            box: root
            up: true
        }
    }

    // The frame turns into the focus ring while a field is being typed in.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 2
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? HsStyle.focusRing : HsStyle.borderColor
    }
}
