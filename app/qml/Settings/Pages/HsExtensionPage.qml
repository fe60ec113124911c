// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import CorvantisHushwell
import "../../SimpleControls"
import "../../Singletons"

// Connected extensions and, per known browser, whether the extension is there (and who put it
// there) and a button to a page of ours on installing or removing it in that browser.
HsSettingsPage {
    id: root

    // For tests: the browsers' view.
    readonly property alias list: browserView

    // How to let the extension into private windows, for each installed browser where that is
    // left to the person, and what the policies did where they decide.
    readonly property string privateWindowsText: {
        const model = HsExtensionManager.browserModel
        const askIncognito = [], incognitoOff = [], askPrivate = [], privateByPolicy = []
        for (let i = 0; i < model.count; ++i) {
            const browser = model.get(i)
            if (!browser.installed)
                continue
            if (browser.firefox)
                (browser.runsInPrivateWindows ? privateByPolicy : askPrivate).push(browser.name)
            else
                (browser.privateWindowsOff ? incognitoOff : askIncognito).push(browser.name)
        }
        const parts = []
        if (askIncognito.length > 0)
            parts.push(qsTr("To block in Incognito windows of %1: open the browser's extensions page, press Details under Hushwell and allow it in Incognito.")
                       .arg(askIncognito.join(", ")))
        if (incognitoOff.length > 0)
            parts.push(qsTr("Incognito windows are switched off in %1.").arg(incognitoOff.join(", ")))
        if (askPrivate.length > 0)
            parts.push(qsTr("To block in private windows of %1: open about:addons, choose Hushwell and allow Run in Private Windows.")
                       .arg(askPrivate.join(", ")))
        if (privateByPolicy.length > 0)
            parts.push(qsTr("In %1 it blocks in private windows too.").arg(privateByPolicy.join(", ")))
        return parts.join(" ")
    }

    title: qsTr("Extensions")
    enabled: shown

    // The browsers' files are looked at again while the page is shown.
    Timer {
        objectName: "pollTimer"
        interval: 2000
        repeat: true
        running: root.shown
        onTriggered: HsExtensionManager.checkInstalled()
    }

    Row {
        id: status
        x: 8
        spacing: 18

        Rectangle {
            objectName: "dot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: HsServerLink.extensionCount > 0 ? HsStyle.lightGreen : HsStyle.brightRed
        }

        HsLabel {
            objectName: "countLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Active extensions: %1").arg(HsServerLink.extensionCount)
            // A newly connected extension was just installed somewhere: look again at once.
            onTextChanged: HsExtensionManager.checkInstalled()
        }
    }

    // Strict mode's system layer reaches the browsers without the extension too, but not the
    // entries only the extension can tell.
    HsLabel {
        id: systemLayerLine
        objectName: "systemLayerLabel"
        anchors.top: status.bottom
        anchors.topMargin: HsStyle.spacing050
        anchors.left: parent.left
        anchors.right: parent.right
        visible: HsExtensionManager.systemLayer.on
        wrapMode: Text.WordWrap
        font.pixelSize: HsStyle.xSmallFontSize
        opacity: HsStyle.secondaryTextOpacity
        text: qsTr("System layer: on. Listed sites are blocked in every browser, with or without the extension; sites with a path and white lists only where the extension runs.")
    }

    ListView {
        id: browserView
        objectName: "browserList"

        anchors.top: systemLayerLine.visible ? systemLayerLine.bottom : status.bottom
        anchors.topMargin: HsStyle.spacing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: privateHint.visible ? privateHint.top : parent.bottom
        anchors.bottomMargin: HsStyle.spacing050
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: HsExtensionManager.browserModel
        // Every browser in view: the rows give up some of their height where a line above the
        // list takes it.
        readonly property int rowHeight: Math.max(40, Math.min(50, Math.floor(height / Math.max(1, count))))

        delegate: Item {
            id: row

            required property string name
            required property bool installed
            // An extension from this browser is connected to Hushwell now.
            readonly property bool connected: HsExtensionManager.coverage.connected.indexOf(row.name) >= 0 // qmllint disable type
            required property bool extensionInstalled
            required property bool systemInstalled
            required property bool managed
            required property var qtObject

            // A copy of the package's or the policy's is neither downloaded nor removed by hand.
            readonly property bool bySystem: managed || systemInstalled

            width: browserView.width
            height: browserView.rowHeight

            Item {
                anchors.fill: parent
                enabled: row.installed
                opacity: row.installed ? 1 : 0.5

                Column {
                    anchors.left: parent.left
                    anchors.right: linkButton.left
                    anchors.rightMargin: HsStyle.spacing050
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    // The browser and where its copy came from.
                    Row {
                        width: parent.width
                        spacing: 8

                        HsLabel {
                            id: nameLabel
                            text: row.name
                        }

                        HsLabel {
                            objectName: "sourceLabel"
                            anchors.baseline: nameLabel.baseline
                            width: Math.min(implicitWidth, parent.width - nameLabel.implicitWidth - 8)
                            visible: text !== ""
                            elide: Text.ElideRight
                            opacity: HsStyle.secondaryTextOpacity
                            font.pixelSize: HsStyle.xSmallFontSize
                            text: row.managed ? qsTr("Managed: strict mode") : row.systemInstalled
                                ? qsTr("Installed by the Hushwell package") : ""
                        }
                    }

                    // Whether it is connected now.
                    HsLabel {
                        objectName: "connectionLabel"
                        visible: row.installed || row.connected
                        font.pixelSize: HsStyle.xSmallFontSize
                        color: row.connected ? HsStyle.connectedText : HsStyle.label
                        opacity: row.connected ? 1 : HsStyle.secondaryTextOpacity
                        text: row.connected ? qsTr("Extension connected") : qsTr("Extension not connected")
                    }
                }

                HsButton {
                    id: linkButton
                    objectName: "linkButton"
                    anchors.right: parent.right
                    anchors.rightMargin: HsStyle.spacing025
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.bySystem ? qsTr("Details") : row.extensionInstalled ? qsTr("Remove") : qsTr("Download")
                    Accessible.description: row.name
                    onClicked: row.qtObject.openExtensionLink()
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: HsStyle.delegateUnderline
            }
        }
    }

    // Browsers leave extensions out of private windows until the person allows them there.
    HsLabel {
        id: privateHint
        objectName: "privateHint"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        wrapMode: Text.WordWrap
        font.pixelSize: HsStyle.xSmallFontSize
        opacity: HsStyle.secondaryTextOpacity
        visible: text !== ""
        text: root.privateWindowsText
    }
}
