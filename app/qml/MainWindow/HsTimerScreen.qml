// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../SimpleControls"
import "../SpecialControls"
import "../Singletons"

// The home page in Timer mode: a duration in hours and minutes, and Start. The block screen
// appears once the server's new block reaches the mirror.
HsPane {
    id: root

    readonly property alias hours: hoursBox
    readonly property alias minutes: minutesBox

    function setTime(inMinutes) {
        hoursBox.value = Math.floor(inMinutes / 60)
        minutesBox.value = inMinutes % 60
    }

    function startBlock() {
        HsServerLink.sendBlock(HsUtils.secsSinceEpochUTC() + (hoursBox.value * 60 + minutesBox.value) * 60)
    }

    topPadding: HsStyle.spacing

    Component.onCompleted: hoursBox.textField.focus = true

    // The hours box receives the focus the next time the page gets it.
    onActiveFocusChanged: {
        if (!root.activeFocus)
            hoursBox.textField.focus = true
    }

    // The unit after a spin box, reaching back over the arrow's margin (row spacing -10).
    component UnitLabel: HsLabel {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        height: 26
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: HsStyle.xLargeFontSize
        opacity: HsStyle.largeSecondaryTextOpacity
    }

    // A button that sets a duration ("01:30"), in minutes.
    component QuickChoice: HsButton {
        required property int minutes

        width: 57
        leftPadding: 0
        rightPadding: 0
        text: HsUtils.minutesToHM(minutes)
    }

    Column {
        anchors.fill: parent
        spacing: HsStyle.spacing

        HsLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            opacity: HsStyle.secondaryTextOpacity
            text: qsTr("Set time:")
        }

        Row {
            x: HsStyle.spacing075
            spacing: HsStyle.spacing050

            Row {
                spacing: -HsStyle.spacing050

                HsIntegerSpinBox {
                    id: hoursBox
                    objectName: "hoursBox"
                    from: 0
                    to: 24
                    value: 1
                    regExp: /[0-9]|[0-1][0-9]|2[0-4]/
                    accessibleName: qsTr("Hours")
                }

                UnitLabel {
                    text: qsTr("h.")
                }
            }

            Row {
                spacing: -HsStyle.spacing050

                HsIntegerSpinBox {
                    id: minutesBox
                    objectName: "minutesBox"
                    // The shortest block is one minute, the longest 24 hours.
                    from: hoursBox.value === 0 ? 1 : 0
                    to: hoursBox.value === 24 ? 0 : 59
                    value: 30
                    regExp: /[0-9]|[0-5][0-9]|60/
                    accessibleName: qsTr("Minutes")
                }

                UnitLabel {
                    text: qsTr("min.")
                }
            }
        }

        Row {
            objectName: "quickChoices"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: HsStyle.spacing050

            QuickChoice {
                minutes: 30
                onClicked: root.setTime(30)
            }
            QuickChoice {
                minutes: 60
                onClicked: root.setTime(60)
            }
            QuickChoice {
                minutes: 90
                onClicked: root.setTime(90)
            }
            QuickChoice {
                minutes: 120
                onClicked: root.setTime(120)
            }
            QuickChoice {
                minutes: 180
                onClicked: root.setTime(180)
            }
        }
    }

    HsButtonBig {
        objectName: "startButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // 40 px above the pane's bottom edge.
        anchors.bottomMargin: 40 - root.bottomPadding

        iconName: "Icon_Start"

        Accessible.name: qsTr("Start")
        Accessible.onPressAction: root.startBlock()
        onClicked: root.startBlock()
    }
}
