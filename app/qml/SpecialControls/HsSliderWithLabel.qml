import QtQuick
import QtQuick.Controls
import "../SimpleControls"
import "../Singletons"

// A titled slider showing its value and unit; its user sets from, to and value through `slider`.
Item {
    id: root

    property string text: ""
    property string unit: ""
    property alias slider: slider

    width: parent ? parent.width : 0
    height: 50

    HsLabel {
        text: root.text + ":"
        font.pixelSize: HsStyle.smallFontSize
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -10

        HsSlider {
            id: slider
            anchors.verticalCenter: parent.verticalCenter
            width: 390
            from: 0
            to: 10
            stepSize: 1
            snapMode: Slider.SnapAlways
            Accessible.name: root.text
        }

        HsHSpacer {
            width: 20
        }

        HsLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: Math.round(slider.value) + " "
            font.pixelSize: HsStyle.mediumFontSize
            demiBold: true
        }

        HsLabel {
            anchors.verticalCenter: parent.verticalCenter
            text: root.unit
            font.pixelSize: HsStyle.mediumFontSize
        }
    }
}
