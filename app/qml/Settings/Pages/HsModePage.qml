// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import CorvantisHushwell 1.0
import "../../SimpleControls"
import "../../Singletons"

// The mode page: Timer, Schedule or Pomodoro. A choice takes effect at once, and the page
// always shows the mode in force, also when it was changed elsewhere.
HsSettingsPage {
    id: root

    property HsToast browserToast
    // The settings window, which asks the page's questions (ask()).
    property var settingsWindow

    // Rows whose link has been opened; their links keep the visited colour.
    property var openedLinks: []
    // For tests: the rows' view.
    readonly property alias list: modeView

    // A mode's name, as its row and the question show it.
    function modeTitle(mode) {
        return [qsTr("Timer"), qsTr("Schedule"), qsTr("Pomodoro")][mode]
    }

    // The end (HH:MM) of the block that switching to `mode` would start at once, as the server
    // starts it, or "" when none would start. In Schedule mode the server blocks while an
    // interval of today runs, if there is anything to block; Pomodoro mode starts a block only
    // from its own Start button.
    function blockEndOnSwitch(mode) {
        const end = mode === HsAppMode.Schedule ? HsScheduleEditor.scheduleBlockEnd() : -1
        return end < 0 ? "" : HsUtils.minutesToHM(Math.floor(end / 60))
    }

    // A mode chosen by the user; one that would start a block at once is asked about first.
    function choose(mode) {
        if (mode === modeView.currentIndex)
            return
        const end = root.blockEndOnSwitch(mode)
        if (end === "" || !root.settingsWindow) {
            modeView.currentIndex = mode
            return
        }
        root.settingsWindow.ask("", qsTr("Blocking will start now and last until %1. Switch to %2?")
                                        .arg(end).arg(root.modeTitle(mode)),
                                () => { modeView.currentIndex = mode })
    }

    function focusRow(index) {
        const row = modeView.itemAtIndex(Math.max(0, Math.min(modeView.count - 1, index)))
        if (row)
            row.forceActiveFocus()
    }

    function openLink(row, link) {
        HsUtils.openUrlInDesktopBrowser(link)
        if (openedLinks.indexOf(row) < 0)
            openedLinks = openedLinks.concat([row])
        browserToast.show()
    }

    title: qsTr("Mode")
    topPadding: 60
    enabled: shown

    Connections {
        target: HsServerLink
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
        currentIndex: HsServerLink.appMode
        // One row per mode, the row index being the mode's value. The texts are bindings in
        // the rows, so that a language switch retranslates them without resetting the list.
        model: 3

        onCurrentIndexChanged: {
            if (currentIndex >= 0)
                HsServerLink.appMode = currentIndex
        }

        delegate: Item {
            id: row

            required property int index

            objectName: "modeRow" + index
            readonly property bool current: ListView.isCurrentItem
            readonly property string icon: ["settings/Icon_Timer", "settings/Icon_Schedule", "settings/Icon_Pomodoro"][index]
            readonly property string title: root.modeTitle(row.index)
            readonly property string text: [
                qsTr("In this mode, you can block sites for an arbitrary period of time. The schedule is ignored"),
                qsTr("In this mode, sites are blocked automatically, according to a schedule. You can configure it on the appropriate tab"),
                qsTr("In this mode, sites are blocked automatically, during working periods according to the 'Tomato Method', you can <a href=\"https://en.wikipedia.org/wiki/Pomodoro_Technique\">read about it here</a>, and adjust the intervals on the appropriate tab")
            ][index]

            // The row's link, if its text has one: its address and its words.
            readonly property var link: {
                const found = /<a href="([^"]*)">([^<]*)<\/a>/.exec(row.text)
                return found ? { address: found[1], words: found[2] } : null
            }

            width: modeView.width
            height: textColumn.height + 15
            activeFocusOnTab: true

            Accessible.role: Accessible.RadioButton
            Accessible.name: row.title
            Accessible.description: description.text.replace(/<[^>]*>/g, "")
            Accessible.focusable: true
            Accessible.checkable: true
            Accessible.checked: row.current
            Accessible.onPressAction: root.choose(row.index)

            // Space or Enter chooses the row; Up and Down go to the row above or below.
            Keys.onSpacePressed: root.choose(row.index)
            Keys.onReturnPressed: root.choose(row.index)
            Keys.onEnterPressed: root.choose(row.index)
            Keys.onUpPressed: root.focusRow(row.index - 1)
            Keys.onDownPressed: root.focusRow(row.index + 1)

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

            HsIcon {
                x: -7
                y: 15
                size: 36
                source: HsUtils.iconPath(row.current ? row.icon : row.icon + "_dis", HsStyle.nightMode)
            }

            Column {
                id: textColumn

                x: -7 + 36 + 10
                width: row.width - x
                spacing: HsStyle.spacing025

                HsVSpacer {
                    height: HsStyle.spacing050
                }

                // The rows that are not chosen step back, yet stay readable.
                HsLabel {
                    objectName: "title"
                    width: parent.width
                    text: row.title
                    opacity: row.current ? 1 : HsStyle.secondaryTextOpacity
                    font.pixelSize: HsStyle.largeFontSize
                    demiBold: true
                    lineHeight: 24
                    lineHeightMode: Text.FixedHeight
                }

                HsLabel {
                    id: description
                    objectName: "description"
                    width: parent.width
                    // Qt 6.4 reports the link of a text to screen readers as showing even
                    // while the text is hidden: off screen the text has no link.
                    text: root.visible ? row.text : row.text.replace(/<[^>]*>/g, "")
                    textFormat: Text.StyledText
                    // Steps back by its colour rather than its opacity, which would pale the
                    // link too.
                    color: HsStyle.withAlpha(HsStyle.label, HsStyle.secondaryTextOpacity)
                    wrapMode: Text.WordWrap
                    lineHeight: 18
                    lineHeightMode: Text.FixedHeight
                    linkColor: root.openedLinks.indexOf(row.index) >= 0 ? HsStyle.clickedLink : HsStyle.accentText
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
                        root.choose(row.index)
                        return
                    }
                    const link = linkAt(mouse.x, mouse.y)
                    if (link !== "")
                        root.openLink(row.index, link)
                }
            }

            HsFocusFrame {
                x: -20
                width: row.width + 40
                anchors.fill: undefined
                height: row.height
                visible: row.activeFocus
            }

            // The link of the current row, reached by Tab after the row and opened by Space or
            // Enter; it is framed around the text it sits in.
            Item {
                objectName: "link"
                x: textColumn.x + description.x
                y: textColumn.y + description.y
                width: description.width
                height: description.height
                // Its own visibility follows the page's, so that screen readers are told when
                // the page goes.
                visible: row.current && row.link !== null && root.visible
                activeFocusOnTab: true

                Accessible.role: Accessible.Link
                Accessible.name: row.link ? row.link.words : ""
                Accessible.focusable: true
                Accessible.onPressAction: root.openLink(row.index, row.link.address)
                Keys.onSpacePressed: root.openLink(row.index, row.link.address)
                Keys.onReturnPressed: root.openLink(row.index, row.link.address)
                Keys.onEnterPressed: root.openLink(row.index, row.link.address)

                HsFocusFrame {
                    margin: 2
                    visible: parent.activeFocus
                }
            }
        }
    }
}
