import QtQuick
import QtQuick.Controls

// A flat round button whose only content is a centred image; callers set the image's source
// and source size.
RoundButton {
    id: control

    property alias image: image

    flat: true
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0

    contentItem: Item {
    }

    // Centred on the content item. It is declared outside it so that callers reach it by its id
    // while the content item itself stays deferred.
    HsImage {
        id: image
        parent: control.contentItem
        anchors.centerIn: parent
    }
}
