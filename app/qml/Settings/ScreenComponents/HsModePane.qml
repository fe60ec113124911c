pragma ComponentBehavior: Bound
import QtQuick
import "../../SimpleControls"
import "../../SpecialControls"
import "../../Singletons"

// The mode page: Timer, Schedule or Pomodoro. A choice takes effect at once, and the page
// always shows the mode in force, also when it was changed elsewhere.
HsPaneWithTitle {
    id: root

    // Set by the settings window.
    property bool shown: false
    property HsToast browserToast

    // Rows whose link has been opened; their links keep the visited colour.
    property var openedLinks: []
    // For tests: the rows' view.
    readonly property alias list: modeView

    function enter() {
    }

    function leave() {
    }

    function openLink(row, link) {
        utils.openUrlInDesktopBrowser(link)
        if (openedLinks.indexOf(row) < 0)
            openedLinks = openedLinks.concat([row])
        browserToast.show()
    }

    title: qsTr("Mode")
    topPadding: 60
    enabled: shown

    Connections {
        target: clientManager
        function onAppModeChanged(appMode) {
            modeView.currentIndex = appMode
        }
    }

    ListView {
        id: modeView
        objectName: "modeList"

        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        currentIndex: clientManager.appMode
        // One row per mode, the row index being the mode's value. The texts are bindings in
        // the rows, so that a language switch retranslates them without resetting the list.
        model: 3

        onCurrentIndexChanged: {
            if (currentIndex >= 0)
                clientManager.appMode = currentIndex
        }

        delegate: Item {
            id: row

            required property int index

            objectName: "modeRow" + index
            readonly property bool current: ListView.isCurrentItem
            readonly property string icon: ["settings/Icon_Timer", "settings/Icon_Schedule", "settings/Icon_Pomodoro"][index]
            readonly property string title: [qsTr("Timer"), qsTr("Schedule"), qsTr("Pomodoro")][index]
            readonly property string text: [
                qsTr("In this mode, you can block sites for an arbitrary period of time. The schedule is ignored"),
                qsTr("In this mode, sites are blocked automatically, according to a schedule. You can configure it on the appropriate tab"),
                qsTr("In this mode, sites are blocked automatically, during working periods according to the 'Tomato Method', you can <a href=\"https://en.wikipedia.org/wiki/Pomodoro_Technique\">read about it here</a>, and adjust the intervals on the appropriate tab")
            ][index]

            width: modeView.width
            height: textColumn.height + 15
            opacity: current ? 1 : 0.5

            Accessible.role: Accessible.RadioButton
            Accessible.name: row.title
            Accessible.description: description.text.replace(/<[^>]*>/g, "")
            Accessible.checkable: true
            Accessible.checked: row.current
            Accessible.onPressAction: modeView.currentIndex = row.index

            // The current row's highlight reaches into the card's padding on both sides, with the
            // accent bar along its left edge. The row draws it, not the view: Qt 6.4 creates no
            // view highlight in a bound document.
            Rectangle {
                x: -20
                width: row.width + 40
                height: row.height
                visible: row.current
                color: HsStyle.menuButtonPressed

                Rectangle {
                    width: 2
                    height: parent.height
                    color: HsStyle.accent
                }
            }

            HsImage {
                x: -7
                y: 15
                width: 36
                height: 36
                sourceSize.width: 36
                sourceSize.height: 36
                source: utils.iconPath(row.current ? row.icon : row.icon + "_dis", HsStyle.nightMode)
            }

            Column {
                id: textColumn

                x: -7 + 36 + 10
                width: row.width - x
                spacing: 5

                HsVSpacer {
                    height: 10
                }

                HsLabel {
                    width: parent.width
                    text: row.title
                    font.pixelSize: HsStyle.largeFontSize
                    demiBold: true
                    lineHeight: 24
                    lineHeightMode: Text.FixedHeight
                }

                HsLabel {
                    id: description
                    objectName: "description"
                    width: parent.width
                    text: row.text
                    textFormat: Text.StyledText
                    opacity: 0.8
                    wrapMode: Text.WordWrap
                    lineHeight: 18
                    lineHeightMode: Text.FixedHeight
                    linkColor: root.openedLinks.indexOf(row.index) >= 0 ? HsStyle.clickedLink : HsStyle.accent
                    Accessible.name: text.replace(/<[^>]*>/g, "")
                }
            }

            // A row that is not current is chosen by a click anywhere on it; on the current
            // row the clicks go to the links of its text.
            MouseArea {
                id: rowArea

                function linkAt(mouseX, mouseY) {
                    const point = mapToItem(description, mouseX, mouseY)
                    return description.linkAt(point.x, point.y)
                }

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: row.current && linkAt(mouseX, mouseY) !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: mouse => {
                    if (!row.current) {
                        modeView.currentIndex = row.index
                        return
                    }
                    const link = linkAt(mouse.x, mouse.y)
                    if (link !== "")
                        root.openLink(row.index, link)
                }
            }
        }
    }
}
