// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../../SimpleControls"
import "../../Singletons"

// Language, night mode, autostart and notifications. Each control writes its setting when the
// user changes it, and the setting applies at once. Below them, while the system's policies lock
// the extension in the browsers or its system layer runs, a word on strict mode.
HsSettingsPage {
    id: root

    // Strict mode may have come or gone since the last look.
    function enter() {
        extensionManager.checkInstalled()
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
                    currentIndex: config.localeIndex === 1 ? 1 : 0
                    Accessible.name: qsTr("Language")
                    onActivated: index => config.localeIndex = index
                }
            }

            Group {
                label: qsTr("Night mode")

                HsSwitch {
                    // The track, not the padding, lines up with the label.
                    x: -leftPadding
                    objectName: "nightModeSwitch"
                    checked: config.darkMode !== 0
                    Accessible.name: qsTr("Night mode")
                    onToggled: config.darkMode = checked ? 1 : 0
                }
            }

            Group {
                label: qsTr("Autostart")

                HsSwitch {
                    // The track, not the padding, lines up with the label.
                    x: -leftPadding
                    objectName: "autostartSwitch"
                    checked: config.autostart
                    Accessible.name: qsTr("Autostart")
                    onToggled: config.autostart = checked
                }
            }

            Group {
                label: qsTr("Show notifications")

                HsSwitch {
                    // The track, not the padding, lines up with the label.
                    x: -leftPadding
                    objectName: "notificationsSwitch"
                    checked: config.showNotifications
                    Accessible.name: qsTr("Show notifications")
                    onToggled: config.showNotifications = checked
                }
            }
        }

        Group {
            objectName: "strictMode"
            width: parent.width
            visible: extensionManager.strictMode || extensionManager.systemLayer.on
            label: qsTr("Strict mode")

            HsLabel {
                objectName: "strictModeText"
                width: parent.width
                visible: extensionManager.strictMode
                wrapMode: Text.WordWrap
                opacity: HsStyle.secondaryTextOpacity
                text: qsTr("On: the system's policies keep the extension installed and switched on in the browsers, private windows included. Removing the package hushwell-strict turns it off.")
            }

            HsLabel {
                objectName: "systemLayerText"
                width: parent.width
                visible: extensionManager.systemLayer.on
                wrapMode: Text.WordWrap
                opacity: 0.8
                text: qsTr("System layer: on. During a block the listed sites are blocked in every browser and program of this computer, for all of its users. Sites listed with a path and white lists are blocked by the extension alone. An early end reaches the system layer three minutes later.")
            }
        }
    }
}
