import QtQuick
import QtQuick.Controls
import "../Singletons"

Label {
    property bool demiBold: false

    font.pixelSize: HsStyle.smallFontSize
    font.weight: demiBold ? Font.DemiBold : Font.Normal
    color: HsStyle.label
}
