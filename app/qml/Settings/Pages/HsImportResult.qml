// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import "../../SimpleControls"
import "../../Singletons"

// What an import of the site list did: how many sites it added and the lines it skipped, each
// with its number and reason; or why the file could not be read.
Popup {
    id: root

    property string summaryText
    property var skippedLines: []

    function show(summary, skipped) {
        summaryText = summary
        skippedLines = skipped
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 390
    padding: HsStyle.spacing
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    Overlay.modal: Rectangle {
        color: HsStyle.modalDim
    }

    background: Rectangle {
        radius: 4
        color: HsStyle.errorPopupBackground

        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: HsElevationEffect {
            elevation: 24
        }
    }

    Column {
        width: parent.width
        spacing: 15

        HsLabel {
            objectName: "importSummary"
            width: parent.width
            text: root.summaryText
            font.pixelSize: HsStyle.largeFontSize
            wrapMode: Text.WordWrap
        }

        ListView {
            id: skipped
            objectName: "skippedLines"
            width: parent.width
            height: Math.min(contentHeight, 180)
            visible: count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.skippedLines

            ScrollBar.vertical: HsScrollBar {
                policy: skipped.contentHeight > skipped.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            delegate: HsLabel {
                required property string modelData

                width: ListView.view.width - 10
                text: modelData
                wrapMode: Text.Wrap
                opacity: HsStyle.secondaryTextOpacity
                font.pixelSize: HsStyle.smallFontSize
                bottomPadding: 4
            }
        }

        HsButton {
            objectName: "importOkButton"
            anchors.right: parent.right
            width: 100
            text: qsTr("OK")
            onClicked: root.close()
        }
    }
}
