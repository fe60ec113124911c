// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../../SimpleControls"
import "../../Singletons"

// Language, night mode, autostart and notifications. Each control writes its setting when the
// user changes it, and the setting applies at once. Below them, while the system's policies lock
// the extension in browsers or its system layer runs, a word on strict mode: which browsers,
// and what it does to their private windows.
HsSettingsPage {
    id: root

    // The browsers whose policies lock the extension: the installed ones, or all of them while
    // none of them is installed (a policy laid out ahead of its browser).
    readonly property var lockedBrowsers: {
        const model = HsExtensionManager.browserModel
        const all = []
        for (let i = 0; i < model.count; ++i) {
            if (model.get(i).managed)
                all.push(model.get(i))
        }
        const installed = all.filter(browser => browser.installed)
        return installed.length > 0 ? installed : all
    }

    readonly property string strictModeText: {
        const names = browsers => browsers.map(browser => browser.name).join(", ")
        const locked = root.lockedBrowsers
        const off = locked.filter(browser => browser.privateWindowsOff)
        const covered = locked.filter(browser => browser.runsInPrivateWindows)
        const left = locked.filter(browser => !browser.privateWindowsOff && !browser.runsInPrivateWindows)
        const parts = [qsTr("On: the system's policies keep the extension installed and switched on in %1.")
                           .arg(names(locked))]
        if (off.length > 0)
            parts.push(qsTr("Incognito windows are switched off in %1.").arg(names(off)))
        if (covered.length > 0)
            parts.push(qsTr("In %1 it blocks in private windows too.").arg(names(covered)))
        if (left.length > 0)
            parts.push(qsTr("In %1 it blocks in private windows only once you allow it there (see Extensions).")
                           .arg(names(left)))
        parts.push(qsTr("Removing the package hushwell-strict turns it off."))
        return parts.join(" ")
    }

    // Strict mode may have come or gone since the last look.
    function enter() {
        HsExtensionManager.checkInstalled()
    }

    // A 16-px label over one control.
    component Group: Column {
        property alias label: groupLabel.text

        spacing: HsStyle.spacing050

        HsLabel {
            id: groupLabel
            font.pixelSize: HsStyle.mediumFontSize
        }
    }

    title: qsTr("Common")
    enabled: shown

    Column {
        width: parent.width
        spacing: HsStyle.spacing

        // Two groups a row, which leaves the page's lower half to the words on strict mode.
        Grid {
            columns: 2
            rowSpacing: HsStyle.spacing
            columnSpacing: HsStyle.spacing200

            Group {
                label: qsTr("Language")

                HsComboBox {
                    objectName: "languageBox"
                    // The language names stay in their own language.
                    model: ["English (EN)", "Русский (RU)"]
                    currentIndex: HsConfig.localeIndex === 1 ? 1 : 0
                    Accessible.name: qsTr("Language")
                    onActivated: index => HsConfig.localeIndex = index
                }
            }

            Group {
                label: qsTr("Night mode")

                HsSwitch {
                    // The track, not the padding, lines up with the label.
                    x: -leftPadding
                    objectName: "nightModeSwitch"
                    checked: HsConfig.nightMode !== 0
                    Accessible.name: qsTr("Night mode")
                    onToggled: HsConfig.nightMode = checked ? 1 : 0
                }
            }

            Group {
                label: qsTr("Autostart")

                HsSwitch {
                    // The track, not the padding, lines up with the label.
                    x: -leftPadding
                    objectName: "autostartSwitch"
                    checked: HsConfig.autostart
                    Accessible.name: qsTr("Autostart")
                    onToggled: HsConfig.autostart = checked
                }
            }

            Group {
                label: qsTr("Show notifications")

                HsSwitch {
                    // The track, not the padding, lines up with the label.
                    x: -leftPadding
                    objectName: "notificationsSwitch"
                    checked: HsConfig.showNotifications
                    Accessible.name: qsTr("Show notifications")
                    onToggled: HsConfig.showNotifications = checked
                }
            }
        }

        Group {
            objectName: "strictMode"
            width: parent.width
            visible: root.lockedBrowsers.length > 0 || HsExtensionManager.systemLayer.on
            label: qsTr("Strict mode")

            HsLabel {
                objectName: "strictModeText"
                width: parent.width
                visible: root.lockedBrowsers.length > 0
                wrapMode: Text.WordWrap
                opacity: HsStyle.secondaryTextOpacity
                text: root.strictModeText
            }

            HsLabel {
                objectName: "systemLayerText"
                width: parent.width
                visible: HsExtensionManager.systemLayer.on
                wrapMode: Text.WordWrap
                opacity: HsStyle.secondaryTextOpacity
                text: qsTr("System layer: on. During a block the listed sites are blocked in every browser and program of this computer, for all of its users. Sites listed with a path and white lists are blocked by the extension alone. An early end reaches the system layer three minutes later.")
            }
        }
    }
}
