import QtQuick
import "../SimpleControls"
import "../Singletons"

// One editable row of the site list.
Item {
    id: root

    property alias url: field.text
    readonly property bool error: field.text.length > 0 && !utils.isValidSiteAddress(field.text)
    readonly property bool highlighted: field.activeFocus
    property alias textField: field

    signal remove(int removeIndex)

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
        opacity: activeFocus ? 1 : 0.8
        placeholderText: activeFocus ? "" : qsTr("Example: ") + "youtube.com"
        placeholderTextColor: HsStyle.withAlpha(HsStyle.label, 0.5)
    }

    HsRoundButton {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        image.source: utils.iconPath("Icon_Close", HsStyle.nightMode)
        image.sourceSize: Qt.size(24, 24)
        // qmllint disable unqualified
        onClicked: root.remove(index) // the row's index, given to every list delegate
        // qmllint enable unqualified
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: root.error ? HsStyle.labelBlockTimer : root.highlighted ? HsStyle.buttonBackground : HsStyle.delegateUnderline
    }
}
