// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// A large integer box. Holding an arrow repeats the step, and the step grows the longer it
// is held.
Item {
    id: root

    property bool editable: true
    property int from: 0
    property int to: 10
    property int value: 0
    property int stepSize: 1
    property int stepInit: 1
    property int stepMultiplier: 5
    property int stepThreshold: 10
    property var regExp: /[0-9]{1,3}/
    // What the number is, for screen readers ("Hours").
    property string accessibleName

    // Steps made while an arrow is held; every stepThreshold of them multiplies the step.
    property int consecutiveSteps: 0
    readonly property bool holding: leftButton.pressed || rightButton.pressed

    signal valueChangedByUser()

    function increase() {
        if (value + stepSize <= to)
            changeByUser(value + stepSize)
        else if (value < to)
            changeByUser(to)
    }

    function decrease() {
        if (value - stepSize >= from)
            changeByUser(value - stepSize)
        else if (value > from)
            changeByUser(from)
    }

    function changeByUser(newValue) {
        value = newValue
        valueChangedByUser()
        if (holding) {
            consecutiveSteps += 1
            if (consecutiveSteps % stepThreshold === 0)
                stepSize *= stepMultiplier
        }
    }

    function resetAcceleration() {
        consecutiveSteps = 0
        stepSize = stepInit
    }

    width: 80 + 38
    height: 48

    onFromChanged: {
        if (from > value)
            value = from
    }
    onToChanged: {
        if (to < value)
            value = to
    }

    // Inline components do not see the ids of this document: they reach the box through `box`.
    component ArrowButton: Item {
        id: button

        required property var box
        property bool up: false
        readonly property bool canStep: up ? box.value + 1 <= box.to : box.value - 1 >= box.from
        readonly property alias pressed: mouseArea.pressed
        property bool repeated: false

        signal stepRequested()

        width: 48
        height: 48
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: (button.up ? qsTr("Increase") : qsTr("Decrease"))
                         + (button.box.accessibleName ? ": " + button.box.accessibleName : "")
        Accessible.focusable: true
        Accessible.onPressAction: button.stepRequested()

        // Shown as the normal image above it fades out.
        HsIcon {
            size: 48
            opacity: 1 - normalImage.opacity
            rotation: button.up ? 0 : 180
            source: button.canStep ? HsUtils.iconPath("Arrow_right_hover", HsStyle.nightMode)
                                   : HsUtils.iconPath("Arrow_right_disable", false)
        }

        HsIcon {
            id: normalImage
            objectName: "normalImage"
            size: 48
            rotation: button.up ? 0 : 180
            source: button.canStep ? HsUtils.iconPath("Arrow_right", HsStyle.nightMode)
                                   : HsUtils.iconPath("Arrow_right_disable", false)

            Behavior on opacity {
                NumberAnimation { duration: 200 }
            }
        }

        HsFocusFrame {
            anchors.fill: undefined
            x: 12
            width: parent.width - 24
            height: parent.height
            radius: 4
            visible: button.activeFocus
        }

        MouseArea {
            id: mouseArea

            anchors.fill: parent
            anchors.margins: -1
            hoverEnabled: true

            onEntered: {
                normalImage.opacity = 0
                cursorShape = button.canStep ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
            onExited: {
                normalImage.opacity = 1
                cursorShape = Qt.ArrowCursor
            }
            onPressed: {
                button.repeated = false
                holdTimer.start()
            }
            onReleased: {
                holdTimer.stop()
                repeatTimer.stop()
            }
            onCanceled: {
                holdTimer.stop()
                repeatTimer.stop()
            }
            onClicked: {
                // A release after auto-repeat does not step again.
                if (button.repeated)
                    return
                button.stepRequested()
                if (!button.box.textField.activeFocus)
                    button.box.textField.forceActiveFocus()
                if (!button.canStep)
                    cursorShape = Qt.ArrowCursor
            }
        }

        Timer {
            id: holdTimer
            interval: 500
            onTriggered: {
                button.repeated = true
                button.stepRequested()
                repeatTimer.start()
            }
        }

        Timer {
            id: repeatTimer
            interval: 120
            repeat: true
            onTriggered: button.stepRequested()
        }

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                button.stepRequested()
            else if (event.key === Qt.Key_Escape)
                button.focus = false
            else
                event.accepted = false
        }
    }

    property alias textField: textField

    ArrowButton {
        id: leftButton
        objectName: "leftButton"
        anchors.left: parent.left
        box: root
        onStepRequested: root.decrease()
        onPressedChanged: {
            if (!pressed)
                root.resetAcceleration()
        }
    }

    TextInput {
        id: textField
        objectName: "textField"

        anchors.centerIn: parent
        anchors.verticalCenterOffset: -1
        width: 38
        horizontalAlignment: TextInput.AlignHCenter
        font.pixelSize: HsStyle.xxLargeFontSize
        color: HsStyle.label
        text: root.value
        activeFocusOnTab: true
        selectByMouse: true
        autoScroll: false
        selectionColor: HsStyle.accent
        selectedTextColor: HsStyle.buttonForeground
        readOnly: !root.editable
        Accessible.role: Accessible.SpinBox
        Accessible.name: root.accessibleName
        validator: RegularExpressionValidator { regularExpression: root.regExp }

        onTextEdited: {
            const previous = root.value
            if (text === "")
                root.value = root.from
            else
                root.value = Math.max(root.from, Math.min(root.to, parseInt(text, 10)))
            text = Qt.binding(() => root.value.toString())
            if (root.value !== previous)
                root.valueChangedByUser()
        }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                textField.focus = false
            else
                event.accepted = false
        }
    }

    ArrowButton {
        id: rightButton
        objectName: "rightButton"
        anchors.right: parent.right
        box: root
        up: true
        onStepRequested: root.increase()
        onPressedChanged: {
            if (!pressed)
                root.resetAcceleration()
        }
    }
}
