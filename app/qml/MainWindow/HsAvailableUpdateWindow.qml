// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Window
import QtQuick.Controls.Material
import CorvantisHushwell
import "../SimpleControls"
import "../Singletons"

// Announces a newer version. "Do not show for this version" is remembered whenever the window
// closes, by either button or by the title bar.
Window {
    id: root

    property string newVersion
    readonly property alias skipVersion: skipBox.checked
    // The product's page on the maker's site, which depends on the language.
    readonly property string productPage: HsConfig.localeIndex, HsConfig.productPageUrl()

    function goToSite() {
        HsUtils.openUrlInDesktopBrowser(root.productPage)
        root.close()
    }

    title: qsTr("Hushwell")
    flags: Qt.Dialog
    width: 490
    height: 200
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: false
    color: HsStyle.paneBackground

    Material.theme: HsStyle.nightMode ? Material.Dark : Material.Light
    Material.accent: HsStyle.accent
    Material.background: HsStyle.paneBackground

    // Both buttons and the title bar close the window through close().
    onClosing: {
        if (skipBox.checked)
            HsConfig.noUpdateVersion = root.newVersion
    }

    Row {
        anchors.fill: parent
        anchors.margins: HsStyle.spacing
        spacing: HsStyle.spacing

        HsIcon {
            size: 96
            source: "qrc:/icons/Group.svg"
        }

        Column {
            width: parent.width - x
            spacing: 4

            HsLabel {
                width: parent.width
                wrapMode: Text.WordWrap
                font.pixelSize: HsStyle.mediumFontSize
                text: qsTr("New version of Hushwell app is available")
            }

            HsVSpacer { height: 8 }

            HsLabel {
                width: parent.width
                wrapMode: Text.WordWrap
                font.pixelSize: HsStyle.mediumFontSize
                text: qsTr("Download it now?")
            }

            HsCheckBox {
                id: skipBox
                objectName: "skipVersionBox"
                // Its box lines up with the texts above.
                x: -8
                font.pixelSize: HsStyle.mediumFontSize
                text: qsTr("Do not show for this version")
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: HsStyle.spacing
        spacing: HsStyle.spacing075

        HsButton {
            objectName: "cancelButton"
            width: 100
            Material.background: HsStyle.alternativeButtonColor
            text: qsTr("Cancel")
            onClicked: root.close()
        }

        HsButton {
            objectName: "goToSiteButton"
            width: 160
            text: qsTr("Go to site")
            onClicked: root.goToSite()
        }
    }
}
