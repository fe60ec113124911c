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
        HsImage {
            id: image
            anchors.centerIn: parent
        }
    }
}
