// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// One editable row of the site list.
Item {
    id: root

    // The row of the list; views set it, a row made on its own is given it.
    required property int index
    property alias url: field.text
    readonly property bool error: field.text.length > 0 && !HsUtils.isValidSiteAddress(field.text)
    readonly property bool highlighted: field.activeFocus
    property alias textField: field

    signal remove(int removeIndex)

    // The remove button has the keyboard focus, and shows its ring.
    readonly property bool removeFocused: removeButton.visualFocus

    function focusRemoveButton(reason) {
        removeButton.forceActiveFocus(reason)
    }

    width: ListView.view ? ListView.view.width : 300
    height: 50

    HsTextField {
        id: field

        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 4
        width: root.width - 50
        leftPadding: 0
        background: null
        font.pixelSize: HsStyle.smallFontSize
        color: HsStyle.label
        opacity: activeFocus ? 1 : HsStyle.secondaryTextOpacity
        placeholderText: activeFocus ? "" : qsTr("Example: ") + "youtube.com"
        // Shown only while the field is unfocused, and so at its opacity.
        placeholderTextColor: HsStyle.label
        Accessible.name: qsTr("Site address")

        // A long address shows its beginning while the row is not being edited.
        onTextChanged: {
            if (!activeFocus)
                cursorPosition = 0
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                cursorPosition = 0
        }
    }

    HsRoundButton {
        id: removeButton
        objectName: "removeButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        image.source: HsUtils.iconPath("Icon_Close", HsStyle.nightMode)
        Accessible.name: qsTr("Remove")
        onClicked: root.remove(root.index)
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.highlighted ? 2 : 1
        color: root.error ? HsStyle.labelBlockTimer : root.highlighted ? HsStyle.focusRing : HsStyle.delegateUnderline
    }
}
