// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt.labs.platform as Platform
import CorvantisHushwell
import "../../SimpleControls"
import "../../SpecialControls"
import "../../Singletons"

// The Statistics page: what the blocks did this week or in the last 30 days, from the server's
// history (HsStatistics, read-only): focus time and blocked attempts per day, the totals, the
// sites tried most, and the history's settings, export and clearing.
HsSettingsPage {
    id: root

    // The settings window, which asks the page's questions (ask()).
    property var settingsWindow
    property HsSnackbar settingsSnackbar

    readonly property var figures: HsStatistics.figures
    readonly property var days: root.figures.days ?? []
    readonly property bool hasHistory: root.figures.hasHistory === true
    // How long the history is kept, in days, with the names the list shows.
    readonly property var keptPeriods: [30, 90, 182, 365, 730]

    function enter() {
        HsStatistics.watching = true
        HsStatistics.refresh()
    }

    function leave() {
        HsStatistics.watching = false
    }

    function exportFile(file) {
        const error = HsStatistics.exportCsv(file)
        root.settingsSnackbar.show(error !== "" ? error : qsTr("History exported"), "", "", true)
    }

    function askToClear() {
        if (root.settingsWindow)
            root.settingsWindow.ask(qsTr("Clear history?"),
                                    qsTr("Every block and blocked attempt recorded so far will be deleted"),
                                    () => HsStatistics.clearHistory())
    }

    title: qsTr("Statistics")
    enabled: shown

    Connections {
        target: HsStatistics
        function onHistoryCleared() {
            if (root.shown)
                root.settingsSnackbar.show(qsTr("History cleared"), "", "", true)
        }
    }

    // Export and Clear, level with the page's title.
    Row {
        anchors.right: parent.right
        y: -root.topPadding + 14
        spacing: HsStyle.spacing050

        HsButton {
            objectName: "exportHistoryButton"
            flat: true
            Material.foreground: HsStyle.label
            text: qsTr("Export…")
            visible: root.hasHistory
            onClicked: exportDialog.open()
        }

        HsButton {
            objectName: "clearHistoryButton"
            flat: true
            Material.foreground: HsStyle.label
            text: qsTr("Clear…")
            Accessible.name: qsTr("Clear history")
            visible: root.hasHistory
            // The server clears it; without one nothing would happen.
            enabled: HsServerLink.connected
            onClicked: root.askToClear()
        }
    }

    Platform.FileDialog {
        id: exportDialog
        title: qsTr("Export the history")
        fileMode: Platform.FileDialog.SaveFile
        defaultSuffix: "csv"
        nameFilters: [qsTr("CSV files (*.csv)"), qsTr("All files (*)")]
        currentFile: folder + "/" + qsTr("hushwell-history") + ".csv"
        folder: Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation)
        onAccepted: root.exportFile(file)
    }

    Flickable {
        id: view
        objectName: "statisticsView"

        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: content.height

        ScrollBar.vertical: HsScrollBar {
            parent: root
            x: root.width - width
            y: 0
            height: root.height
            policy: view.contentHeight > view.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: content

            // Clear of the scroll bar.
            width: view.width - HsStyle.spacing050
            spacing: HsStyle.spacing

            Row {
                spacing: HsStyle.spacing050

                Repeater {
                    model: [qsTr("This week"), qsTr("Last 30 days")]

                    HsButton {
                        id: periodButton

                        required property string modelData
                        required property int index
                        readonly property bool chosen: HsStatistics.lastThirtyDays === (periodButton.index === 1)

                        objectName: periodButton.index === 1 ? "monthButton" : "weekButton"
                        text: periodButton.modelData
                        flat: !periodButton.chosen
                        Material.foreground: periodButton.chosen ? HsStyle.buttonForeground : HsStyle.label
                        checkable: true
                        checked: periodButton.chosen
                        onClicked: HsStatistics.lastThirtyDays = periodButton.index === 1
                    }
                }
            }

            HsPlaceholder {
                objectName: "statisticsPlaceholder"
                width: parent.width
                visible: !root.hasHistory
                opacity: 0.8
                iconName: "Placeholder_Timer"
                iconSize: 150
                title: qsTr("No history yet")
                titleSize: HsStyle.mediumFontSize
                titleDemiBold: false
                text: qsTr("Blocks and blocked attempts show here once a block has run")
            }

            // The totals of the period.
            Row {
                width: parent.width
                visible: root.hasHistory

                Repeater {
                    // The focus time's text is the longest.
                    model: [
                        { value: root.figures.focusText ?? "", caption: qsTr("focus time"), name: "focusTotal",
                          share: 0.4 },
                        { value: String(root.figures.earlyUnlocks ?? 0),
                          caption: qsTr("early unlocks", "", root.figures.earlyUnlocks ?? 0), name: "earlyUnlocks",
                          share: 0.3 },
                        { value: String(root.figures.streak ?? 0),
                          caption: qsTr("days in a row with a completed block", "", root.figures.streak ?? 0),
                          name: "streak", share: 0.3 }
                    ]

                    Column {
                        id: total

                        required property var modelData

                        objectName: total.modelData.name
                        width: parent.width * total.modelData.share
                        spacing: 2

                        Accessible.role: Accessible.StaticText
                        Accessible.name: total.modelData.value + " " + total.modelData.caption

                        HsLabel {
                            width: parent.width
                            elide: Text.ElideRight
                            font.pixelSize: HsStyle.xLargeFontSize
                            demiBold: true
                            text: total.modelData.value
                            Accessible.ignored: true
                        }

                        HsLabel {
                            width: parent.width - HsStyle.spacing050
                            wrapMode: Text.WordWrap
                            opacity: 0.8
                            font.pixelSize: HsStyle.xSmallFontSize
                            text: total.modelData.caption
                            Accessible.ignored: true
                        }
                    }
                }
            }

            Column {
                width: parent.width
                spacing: HsStyle.spacing050
                visible: root.hasHistory

                HsLabel {
                    font.pixelSize: HsStyle.mediumFontSize
                    text: qsTr("Focus time per day")
                }

                HsStatisticsBars {
                    objectName: "focusBars"
                    width: parent.width
                    days: root.days
                    key: "focusSeconds"
                    nameKey: "focusName"
                    valueKey: HsStatistics.lastThirtyDays ? "" : "focusShort"
                    // An hour at least, so that a short day does not fill the chart.
                    maxValue: Math.max(3600, root.figures.maxFocusSeconds ?? 0)
                    labelEvery: HsStatistics.lastThirtyDays ? 3 : 1
                    barsHeight: 90
                }
            }

            Column {
                width: parent.width
                spacing: HsStyle.spacing050
                visible: root.hasHistory

                HsLabel {
                    font.pixelSize: HsStyle.mediumFontSize
                    text: qsTr("Blocked attempts per day")
                }

                HsStatisticsBars {
                    objectName: "attemptBars"
                    width: parent.width
                    days: root.days
                    key: "attempts"
                    nameKey: "attemptsName"
                    maxValue: Math.max(5, root.figures.maxAttempts ?? 0)
                    labelEvery: HsStatistics.lastThirtyDays ? 3 : 1
                    barsHeight: 50
                }
            }

            Column {
                objectName: "topSites"
                width: parent.width
                spacing: HsStyle.spacing025
                visible: root.hasHistory

                HsLabel {
                    font.pixelSize: HsStyle.mediumFontSize
                    text: qsTr("Sites tried most")
                }

                HsLabel {
                    visible: (root.figures.topSites ?? []).length === 0
                    opacity: 0.8
                    text: qsTr("No blocked attempts in this time")
                }

                Repeater {
                    model: root.figures.topSites ?? []

                    Item {
                        id: site

                        required property var modelData

                        width: parent.width
                        height: 22

                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("%1: %n attempts", "", site.modelData.attempts).arg(site.modelData.host)

                        HsLabel {
                            anchors.left: parent.left
                            anchors.right: count.left
                            anchors.rightMargin: HsStyle.spacing050
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideMiddle
                            text: site.modelData.host
                            Accessible.ignored: true
                        }

                        HsLabel {
                            id: count
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            demiBold: true
                            text: site.modelData.attempts
                            Accessible.ignored: true
                        }

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: HsStyle.delegateUnderline
                        }
                    }
                }
            }

            // The history's settings.
            Column {
                width: parent.width
                spacing: HsStyle.spacing050

                HsLabel {
                    font.pixelSize: HsStyle.mediumFontSize
                    text: qsTr("History")
                }

                Item {
                    width: parent.width
                    height: recordSwitch.height

                    HsSwitch {
                        id: recordSwitch
                        // The track, not the padding, lines up with the labels.
                        x: -leftPadding
                        objectName: "recordAttemptsSwitch"
                        checked: HsStatistics.recordAttempts
                        Accessible.name: qsTr("Record blocked attempts")
                        onToggled: HsStatistics.recordAttempts = checked
                    }

                    HsLabel {
                        x: recordSwitch.x + recordSwitch.width + HsStyle.spacing050
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Record blocked attempts")
                        Accessible.ignored: true
                    }
                }

                Row {
                    spacing: HsStyle.spacing

                    HsLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Keep for")
                        Accessible.ignored: true
                    }

                    HsComboBox {
                        objectName: "keptPeriodBox"
                        model: [qsTr("1 month"), qsTr("3 months"), qsTr("6 months"), qsTr("1 year"), qsTr("2 years")]
                        currentIndex: root.keptPeriods.indexOf(HsStatistics.keptDays)
                        Accessible.name: qsTr("Keep the history for")
                        onActivated: index => HsStatistics.keptDays = root.keptPeriods[index]
                    }
                }
            }
        }
    }
}
