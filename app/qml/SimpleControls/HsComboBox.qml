// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import CorvantisHushwell
import "../Singletons"

ComboBox {
    id: control

    implicitWidth: 180
    implicitHeight: 30
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    padding: 0
    font.pixelSize: HsStyle.xSmallFontSize

    delegate: ItemDelegate {
        id: row

        // The row's number and its model entry. In a list of strings, which has no roles,
        // `model.modelData` is the string itself.
        required property int index
        required property var model

        width: ListView.view ? ListView.view.width : control.width
        height: 30
        padding: 0
        leftPadding: HsStyle.spacing050
        topInset: 0
        bottomInset: 0
        text: control.textRole ? (Array.isArray(control.model) ? row.model.modelData[control.textRole]
                                                               : row.model[control.textRole])
                               : row.model.modelData
        font: control.font
        highlighted: control.highlightedIndex === row.index
        hoverEnabled: control.hoverEnabled

        contentItem: HsLabel {
            text: row.text
            font: row.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            color: HsStyle.comboBoxBackground

            Ripple {
                width: parent.width
                height: parent.height
                anchor: row
                pressed: row.pressed
                active: row.hovered || row.highlighted || row.visualFocus || row.pressed
                color: HsStyle.comboBoxSelected
            }
        }
    }

    indicator: HsIcon {
        x: control.width - width - 5
        y: (control.height - height) / 2
        size: 24
        source: HsUtils.iconPath("Arrow_Down", HsStyle.nightMode)
    }

    contentItem: HsLabel {
        leftPadding: HsStyle.spacing050
        rightPadding: control.indicator.width + 5
        text: control.displayText
        font: control.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        BorderImage {
            anchors.fill: parent
            anchors.leftMargin: -1
            anchors.topMargin: -1
            anchors.rightMargin: -3
            anchors.bottomMargin: -3
            visible: !control.popup.visible
            source: "qrc:/icons/ShadowItems/Combobox.png"
            border { left: 5; right: 7; top: 5; bottom: 7 }
            horizontalTileMode: BorderImage.Repeat
            verticalTileMode: BorderImage.Repeat
        }

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: HsStyle.comboBoxSelected

            HsFocusFrame {
                margin: 2
                radius: 4
                visible: control.visualFocus
            }
        }
    }

    // The list opens over the field itself and repeats the current text in its head row.
    popup: Popup {
        y: 0
        width: control.width
        implicitHeight: contentItem.implicitHeight
        padding: 0
        enter: null
        exit: null

        contentItem: Column {
            Rectangle {
                width: parent.width
                height: 30
                color: HsStyle.comboBoxSelected
                radius: 5

                HsLabel {
                    anchors.fill: parent
                    leftPadding: HsStyle.spacing050
                    rightPadding: 29
                    text: control.displayText
                    font: control.font
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }

                HsIcon {
                    x: parent.width - width - 5
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                    rotation: 180
                    source: HsUtils.iconPath("Arrow_Down", HsStyle.nightMode)
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: control.popup.close()

                    // The open list's head row repeats the choice and closes the list.
                    Accessible.role: Accessible.Button
                    Accessible.name: control.displayText
                    Accessible.onPressAction: control.popup.close()
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: HsStyle.comboBoxUnderline
            }

            ListView {
                width: parent.width
                implicitHeight: contentHeight
                height: contentHeight
                clip: true
                interactive: false
                // Rows are made when the list opens, at their final width.
                model: control.popup.visible ? control.delegateModel : null
                currentIndex: control.highlightedIndex
                highlightMoveDuration: 0
            }
        }

        background: Item {
            BorderImage {
                anchors.fill: parent
                anchors.leftMargin: -3
                anchors.topMargin: -3
                anchors.rightMargin: -5
                anchors.bottomMargin: -5
                source: "qrc:/icons/ShadowItems/ComboboxOpened.png"
                border { left: 7; right: 9; top: 7; bottom: 9 }
                horizontalTileMode: BorderImage.Repeat
                verticalTileMode: BorderImage.Repeat
            }

            Rectangle {
                anchors.fill: parent
                radius: 5
                color: HsStyle.comboBoxBackground
            }
        }
    }
}
