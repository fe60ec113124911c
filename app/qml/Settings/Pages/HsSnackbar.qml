// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../../SimpleControls"
import "../../Singletons"

// A message with up to two text actions. It fades in and, with auto-hide, fades out again
// after five seconds; moving the mouse over it brings it back. Only the first click on an
// action after each show counts.
Rectangle {
    id: root

    property string messageText
    property string dismissButtonText
    property string confirmButtonText
    property bool isAutoHide: false
    property bool isAnyButtonClicked: false
    readonly property int innerSpacing: 15
    // The actions go below the message when it wraps or would run into them.
    readonly property bool actionsBelow: message.lineCount > 1
                                         || message.x + message.contentWidth > actions.x - innerSpacing

    signal dismissButtonClicked()
    signal confirmButtonClicked()

    function show(message, dismissText, confirmText, autoHide) {
        messageText = message
        dismissButtonText = dismissText
        confirmButtonText = confirmText
        isAutoHide = autoHide === true
        isAnyButtonClicked = false
        // Entering the visible state again starts its pause afresh.
        if (state === "visible")
            state = ""
        state = "visible"
    }

    function hide() {
        isAnyButtonClicked = true
        state = "hidden"
    }

    function actionClicked(confirm) {
        if (isAnyButtonClicked)
            return
        isAnyButtonClicked = true
        if (confirm)
            confirmButtonClicked()
        else
            dismissButtonClicked()
        state = "hidden"
    }

    function revive() {
        if (isAutoHide && !isAnyButtonClicked && visible)
            state = "visible"
    }

    width: 420
    height: message.height + 2 * innerSpacing + (actionsBelow ? actions.height + innerSpacing : 0)
    radius: 4
    color: HsStyle.snackbarBackgroundColor
    opacity: 0
    visible: false

    // The software renderer draws no shader effects; there the snackbar has no shadow.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: HsElevationEffect {
        elevation: 6
    }

    states: [
        State { name: "visible" },
        State { name: "hidden" }
    ]

    transitions: [
        Transition {
            to: "visible"

            SequentialAnimation {
                PropertyAction { target: root; property: "visible"; value: true }
                NumberAnimation { target: root; property: "opacity"; to: 1; duration: 250; easing.type: Easing.InOutQuad }
                PauseAnimation { duration: 5000 }
            }

            onRunningChanged: {
                if (!running && root.state === "visible" && root.isAutoHide)
                    root.state = "hidden"
            }
        },
        Transition {
            to: "hidden"

            SequentialAnimation {
                NumberAnimation { target: root; property: "opacity"; to: 0; duration: 1000; easing.type: Easing.InOutQuad }
                PropertyAction { target: root; property: "visible"; value: false }
            }

            onRunningChanged: {
                if (!running && root.state === "hidden")
                    root.isAnyButtonClicked = false
            }
        }
    ]

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        onEntered: root.revive()
        onPositionChanged: root.revive()
    }

    Text {
        id: message
        objectName: "message"

        x: root.innerSpacing
        y: root.innerSpacing
        width: root.width - 2 * root.innerSpacing
        text: root.messageText
        color: HsStyle.white
        font.pixelSize: HsStyle.smallFontSize
        wrapMode: Text.WordWrap
        lineHeight: lineCount > 1 ? 1.2 : 1.0
        // A plain text is not in the accessibility tree by itself.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // An action's text with a mouse area reaching 4 px beyond it. Inline components do not see
    // this document's ids: clicks and hovering go out as signals.
    component Action: Text {
        id: action

        required property bool confirm

        signal activated(bool confirm)
        signal hovered()

        visible: text.length > 0
        // Reached by Tab while the snackbar shows; Space or Enter acts, as a click does.
        activeFocusOnTab: true
        Keys.onSpacePressed: action.activated(action.confirm)
        Keys.onReturnPressed: action.activated(action.confirm)
        Keys.onEnterPressed: action.activated(action.confirm)
        color: actionArea.containsMouse || action.activeFocus ? HsStyle.clickableLabelHoverColor
                                                              : HsStyle.clickableLabelColor
        font.pixelSize: HsStyle.smallFontSize
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.75

        Accessible.role: Accessible.Button
        Accessible.name: action.text
        Accessible.focusable: true
        Accessible.onPressAction: action.activated(action.confirm)

        HsFocusFrame {
            margin: 4
            radius: 2
            visible: action.activeFocus
        }

        MouseArea {
            id: actionArea
            anchors.fill: parent
            anchors.margins: -4
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: action.hovered()
            onPositionChanged: action.hovered()
            onClicked: action.activated(action.confirm)
        }
    }

    Row {
        id: actions
        objectName: "actions"

        anchors.right: parent.right
        anchors.rightMargin: root.innerSpacing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.innerSpacing
        spacing: root.innerSpacing

        Action {
            objectName: "dismissAction"
            confirm: false
            text: root.dismissButtonText
            onActivated: confirm => root.actionClicked(confirm)
            onHovered: root.revive()
        }

        Action {
            objectName: "confirmAction"
            confirm: true
            text: root.confirmButtonText
            onActivated: confirm => root.actionClicked(confirm)
            onHovered: root.revive()
        }
    }
}
