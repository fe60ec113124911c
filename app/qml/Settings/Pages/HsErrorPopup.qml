// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvantisHushwell
import "../../SimpleControls"
import "../../Singletons"

// The question asked before a page with bad input is left (or before a choice that would start a
// block at once). A question without a title is its description alone.
Popup {
    id: root

    property string titleText
    property string descriptionText

    // "Yes": the user agrees to lose or correct the bad input.
    signal forget()
    // "Cancel" or the close icon: the user stays on the page.
    signal continueEditing()

    // The question has been answered (or taken back) since it was shown.
    property bool answered: true

    function show(title, description) {
        titleText = title
        descriptionText = description
        answered = false
        open()
    }

    function answer(agreed) {
        root.answered = true
        if (agreed)
            root.forget()
        else
            root.continueEditing()
        root.close()
    }

    width: 390
    height: description.height + (title.visible ? 130 : 130 - title.height - 15)
    padding: HsStyle.spacing
    modal: true

    // No press outside closes it; Escape (which reaches it through its focus) means "Cancel",
    // as the close icon does.
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: {
        if (!root.answered) {
            root.answered = true
            root.continueEditing()
        }
    }

    Overlay.modal: Rectangle {
        color: HsStyle.modalDim
    }

    background: Rectangle {
        radius: 4
        color: HsStyle.errorPopupBackground

        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: HsElevationEffect {
            elevation: 24
        }
    }

    HsLabel {
        id: title
        width: parent.width - 20
        text: root.titleText
        font.pixelSize: HsStyle.largeFontSize
        elide: Text.ElideRight
        visible: text !== ""
    }

    HsLabel {
        id: description
        objectName: "description"
        anchors.top: title.visible ? title.bottom : parent.top
        anchors.topMargin: title.visible ? 15 : 0
        // Clear of the close icon when it stands alone.
        width: parent.width - (title.visible ? 0 : 20)
        text: root.descriptionText
        wrapMode: Text.WordWrap
        lineHeight: 1.2
    }

    HsRoundButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.topMargin: -15
        anchors.right: parent.right
        anchors.rightMargin: -15
        width: 30
        height: 30
        image.source: HsUtils.iconPath("Icon_Close_Error", HsStyle.nightMode)
        Accessible.name: qsTr("Close")
        onClicked: root.answer(false)
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: HsStyle.spacing

        // The fixed width leaves room for the longer wording of other languages.
        HsButton {
            objectName: "cancelButton"
            width: 100
            leftPadding: HsStyle.spacing050
            rightPadding: HsStyle.spacing050
            text: qsTr("Cancel")
            Material.background: HsStyle.alternativeButtonColor
            onClicked: root.answer(false)
        }

        HsButton {
            objectName: "yesButton"
            width: 100
            leftPadding: HsStyle.spacing050
            rightPadding: HsStyle.spacing050
            text: qsTr("Yes")
            onClicked: root.answer(true)
        }
    }
}
