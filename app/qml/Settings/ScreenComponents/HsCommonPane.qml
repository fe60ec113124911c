import QtQuick
import "../../SimpleControls"
import "../../SpecialControls"
import "../../Singletons"

// Language, night mode, autostart and notifications. Each control writes its setting when the
// user changes it, and the setting applies at once.
HsPaneWithTitle {
    id: root

    // Set by the settings window.
    property bool shown: false

    function enter() {
    }

    function leave() {
    }

    // A 16-px label over one control.
    component Group: Column {
        property alias label: groupLabel.text

        spacing: 10

        HsLabel {
            id: groupLabel
            font.pixelSize: HsStyle.mediumFontSize
        }
    }

    title: qsTr("Common")
    enabled: shown

    Column {
        spacing: 20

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
}
