import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import "../SimpleControls"
import "../SpecialControls"
import "../Singletons"

// The settings window: a menu on the left and the seven pages on the right. It lives as long
// as the program and is only shown and hidden.
Window {
    id: root

    // The pending question was raised by closing the window rather than by changing the page.
    property bool wasExit: false
    // The page to show once the user confirms the question.
    property int moveToTab: 0

    readonly property int currentTab: pageView.currentIndex

    function changeTab(tab) {
        if (tab === pageView.currentIndex)
            return
        pageView.currentIndex = tab
    }

    function showHide() {
        if (!root.visible) {
            root.show()
            root.raise()
            root.requestActivate()
            return
        }
        pageView.currentIndex = 0
        root.hide()
    }

    title: qsTr("Settings")
    flags: Qt.Dialog
    width: 750
    height: 587
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: false
    color: HsStyle.settingsBackground

    Material.theme: HsStyle.nightMode ? Material.Dark : Material.Light
    Material.accent: HsStyle.accent

    onClosing: function (close) {
        // The title bar's close goes through the same rules as the main window's buttons.
        close.accepted = false
        root.showHide()
    }

    Column {
        id: menu

        x: 10
        y: 30
        width: 200
        height: root.height - 60
        spacing: 15

        Repeater {
            model: [
                { text: qsTr("Mode"), icon: "settings/Icon_Mode" },
                { text: qsTr("Common"), icon: "settings/Icon_Settings" },
                { text: qsTr("Site list"), icon: "settings/Icon_Black_List" },
                { text: qsTr("Schedule"), icon: "settings/Icon_Schedule" },
                { text: qsTr("Pomodoro"), icon: "settings/Icon_Pomodoro" },
                { text: qsTr("Extensions"), icon: "settings/Icon_Extensions" }
            ]

            HsMenuButton {
                required property var modelData
                required property int index

                text: modelData.text
                iconName: modelData.icon
                highlighted: pageView.currentIndex === index
                onClicked: root.changeTab(index)
            }
        }
    }

    HsMenuButton {
        x: menu.x
        y: root.height - 30 - height
        text: qsTr("About")
        iconName: "settings/about"
        highlighted: pageView.currentIndex === 6
        onClicked: root.changeTab(6)
    }

    HsPane {
        id: pageArea

        x: menu.x + menu.width + 10
        y: 20
        width: root.width - x - 20
        height: root.height - 40
        padding: 0
        shadowEnabled: true
        clip: true

        SwipeView {
            id: pageView

            anchors.fill: parent
            interactive: false
            focusPolicy: Qt.NoFocus
            clip: true

            // The pages, in menu order.
            Item {}
            Item {}
            Item {}
            Item {}
            Item {}
            Item {}
            Item {}
        }
    }
}
