// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls

// A flat round button whose only content is a centred icon; callers set the icon's source and,
// when it is not 24 px, its size.
RoundButton {
    id: control

    property alias image: image

    flat: true
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0

    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Item {
    }

    // A flat button shows its keyboard focus by a ring.
    HsFocusFrame {
        margin: 2
        radius: width / 2
        visible: control.visualFocus
    }

    // Centred on the content item. It is declared outside it so that callers reach it by its id
    // while the content item itself stays deferred.
    HsIcon {
        id: image
        parent: control.contentItem
        anchors.centerIn: parent
        size: 24
    }
}
