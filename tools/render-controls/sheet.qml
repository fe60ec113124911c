// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Material
import CorvantisHushwell
import "qrc:/qml/Singletons"
import "qrc:/qml/SimpleControls"
import "qrc:/qml/SpecialControls"

// Every control in its usual states, laid out for a look by eye.
Rectangle {
    id: sheet

    width: 1000
    height: 900
    color: HsStyle.paneBackground
    Material.theme: HsStyle.nightMode ? Material.Dark : Material.Light
    Material.background: HsStyle.paneBackground

    component Caption: HsLabel {
        opacity: 0.6
        font.pixelSize: HsStyle.xSmallFontSize
    }

    Column {
        x: 20
        y: 20
        spacing: 18

        HsLabel {
            text: HsStyle.nightMode ? "Night mode" : "Light theme"
            font.pixelSize: HsStyle.xLargeFontSize
            demiBold: true
        }

        Row {
            spacing: 16
            HsLabel { text: "HsLabel"; anchors.verticalCenter: parent.verticalCenter }
            HsLabel { text: "demi-bold"; demiBold: true; anchors.verticalCenter: parent.verticalCenter }
            HsButton { text: "HsButton" }
            HsButton { text: "Disabled"; enabled: false }
            HsButton { text: "Flat"; flat: true }
            HsButton { text: "Cancel"; Material.background: HsStyle.alternativeButtonColor }
            HsButtonMiddle { text: "HsButtonMiddle" }
            HsButtonMiddle {
                width: 36
                contentItem: Item {
                    HsIcon {
                        anchors.centerIn: parent
                        size: 24
                        source: HsUtils.iconPath("Icon_Add", HsStyle.nightMode)
                    }
                }
            }
        }

        Row {
            // Room for the tool tip above the mode button.
            topPadding: 24
            spacing: 24
            HsButtonBig { iconName: "Icon_Start" }
            Item {
                width: 92
                height: 92
                HsButtonBig {
                    Material.background: HsStyle.label
                    iconName: "Icon_Stop"
                }
                HsCircleProgressBar {
                    anchors.centerIn: parent
                    endAnimation: false
                    progress: 0.6
                }
            }
            Column {
                spacing: 8
                Row {
                    spacing: 12
                    HsRoundButton {
                        width: 36
                        height: 36
                        image.source: HsUtils.iconPath("Icon_Settings36", HsStyle.nightMode)
                        image.size: 36
                    }
                    HsRoundButton {
                        id: modeButton
                        width: 36
                        height: 36
                        image.source: HsUtils.iconPath("Icon_Mode36", HsStyle.nightMode)
                        image.size: 36
                        HsToolTip {
                            visible: true
                            timeout: -1
                            text: "Mode selection"
                        }
                    }
                    HsRoundButton {
                        width: 36
                        height: 36
                        image.source: HsStyle.nightMode ? "qrc:/icons/no_extension_dark.svg" : "qrc:/icons/no_extension_light.svg"
                        image.size: 36
                    }
                }
                HsRow {
                    spacing: 4
                    HsCheckBox { text: "HsCheckBox" }
                    HsCheckBox { text: "checked"; checked: true }
                    HsCheckBox { text: "partly"; tristate: true; checkState: Qt.PartiallyChecked }
                    HsCheckBox { text: "disabled"; enabled: false }
                }
            }
            Column {
                spacing: 8
                Row {
                    spacing: 8
                    HsSwitch { checked: true }
                    HsSwitch { checked: false }
                    HsSwitch { checked: true; enabled: false }
                }
                HsSlider {
                    width: 240
                    from: 0
                    to: 10
                    value: 4
                }
            }
        }

        Row {
            spacing: 30
            Column {
                spacing: 8
                Caption { text: "HsComboBox (closed, open)" }
                Row {
                    spacing: 20
                    HsComboBox { model: ["English (EN)", "Русский (RU)"] }
                    HsComboBox {
                        id: openCombo
                        model: ["English (EN)", "Русский (RU)"]
                        currentIndex: 1
                        // Opened once the sheet has its window.
                        Timer {
                            interval: 100
                            running: true
                            onTriggered: openCombo.popup.open()
                        }
                    }
                }
                HsVSpacer { height: 70 }
                Caption { text: "HsTextField" }
                HsTextField { width: 200; text: "selectable text" }
            }
            Column {
                spacing: 6
                Caption { text: "HsTimeOfDaySpinBox, HsIntegerSpinBox, HsDaySelector" }
                Row {
                    spacing: 20
                    HsTimeOfDaySpinBox { value: 7 * 60 + 3; anchors.verticalCenter: parent.verticalCenter }
                    HsTimeOfDaySpinBox { value: 0; anchors.verticalCenter: parent.verticalCenter }
                    HsIntegerSpinBox { from: 0; to: 24; value: 1 }
                    HsIntegerSpinBox { from: 1; to: 59; value: 1 }
                }
                HsDaySelector { selectedDays: "135" }
            }
        }

        Row {
            spacing: 30
            HsPane {
                width: 220
                height: 120
                shadowEnabled: true
                HsLabel { text: "HsPane with shadow" }
            }
            HsPaneWithTitle {
                width: 300
                height: 150
                title: "HsPaneWithTitle"
                HsLabel { text: "content" }
            }
            HsColumn {
                spacing: 4
                HsMenuButton { iconName: "settings/Icon_Mode"; text: "Mode"; highlighted: true }
                HsMenuButton { iconName: "settings/Icon_Black_List"; text: "Site list" }
                HsMenuButton { iconName: "settings/about"; text: "About" }
            }
        }

        Row {
            spacing: 30
            Item {
                width: 540
                height: 60
                HsSliderWithLabel {
                    width: 540
                    text: "Pomodoro duration"
                    unit: "min."
                    slider.from: 10
                    slider.to: 180
                    slider.value: 25
                }
            }
            Row {
                spacing: 24
                Repeater {
                    model: [4, 6, 24]
                    Rectangle {
                        required property int modelData
                        width: 80
                        height: 50
                        radius: 4
                        color: HsStyle.errorPopupBackground
                        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                        layer.effect: HsElevationEffect { elevation: modelData }
                        HsLabel { anchors.centerIn: parent; text: "level " + modelData }
                    }
                }
            }
        }

        Row {
            spacing: 30
            ListView {
                id: sites
                width: 360
                height: 160
                clip: true
                model: ["news.example.org", "x", ""]
                delegate: HsSiteDelegate {
                    required property string modelData
                    width: sites.width
                    url: modelData
                }
                HsScrollBar.vertical: HsScrollBar { policy: HsScrollBar.AlwaysOn }
            }
            ListView {
                id: intervals
                property var highlightRows: [1]
                width: 520
                height: 120
                spacing: 18
                model: ListModel {
                    ListElement { start: 32400; end: 36000; days: "12345" }
                    ListElement { start: 34200; end: 39600; days: "3" }
                }
                delegate: HsIntervalDelegate {}
            }
        }
    }
}
