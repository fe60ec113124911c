import QtQuick
import "../SimpleControls"
import "../Singletons"

// A circular button; the screens give it a 42 x 42 icon and no text.
HsButton {
    height: HsStyle.largeButtonHeight
    width: height

    shadowBorder.source: "qrc:/icons/ShadowItems/Button92.png"
    shadowBorder.anchors.leftMargin: -12
    shadowBorder.anchors.topMargin: -12
    shadowBorder.anchors.rightMargin: -17
    shadowBorder.anchors.bottomMargin: -17
    shadowBorder.border.left: 57
    shadowBorder.border.right: 62
    shadowBorder.border.top: 57
    shadowBorder.border.bottom: 62
}
