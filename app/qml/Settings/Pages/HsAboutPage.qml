// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../../SimpleControls"
import "../../Singletons"

// What the program is, which build this is, who makes it under which licence, and a link to the
// product's page.
HsSettingsPage {
    id: root

    property HsToast browserToast

    enabled: shown

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -25
        width: parent.width
        spacing: HsStyle.spacing050

        HsIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 180
            source: HsUtils.iconPath("Placeholder_Pomodoro", HsStyle.nightMode)
        }

        HsLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            // The product's name is not translated.
            text: "Hushwell"
            font.pixelSize: HsStyle.xLargeFontSize
            demiBold: true
        }

        HsLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Blocks distracting sites for a time you choose, by a schedule or by pomodoro")
            opacity: HsStyle.secondaryTextOpacity
        }

        // Selectable, so that it can be copied into a bug report.
        TextEdit {
            objectName: "versionText"
            anchors.horizontalCenter: parent.horizontalCenter
            readOnly: true
            selectByMouse: true
            text: qsTr("Version %1, revision %2").arg(HsConfig.appVersion).arg(HsConfig.appCommit)
            color: HsStyle.label
            selectionColor: HsStyle.accent
            selectedTextColor: HsStyle.buttonForeground
            font.pixelSize: HsStyle.smallFontSize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        HsLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            // The maker line is not translated.
            text: "© " + HsConfig.appVersionYear + " Corvantis"
            opacity: HsStyle.secondaryTextOpacity
        }

        HsLabel {
            objectName: "licenceText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Free software under the GNU General Public License, version 3 or later")
            font.pixelSize: HsStyle.smallFontSize
            opacity: HsStyle.secondaryTextOpacity
        }

        HsVSpacer {
            height: HsStyle.spacing050
        }

        HsButton {
            objectName: "siteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            // At least as wide as the same button of the new-version window; longer wording grows it.
            width: Math.max(160, implicitWidth)
            text: qsTr("Go to site")
            onClicked: {
                HsUtils.openUrlInDesktopBrowser(HsConfig.productPageUrl())
                root.browserToast.show()
            }
        }
    }
}
