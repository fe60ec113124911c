// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvantisHushwell 1.0
import "../Settings"
import "../SimpleControls"
import "../SpecialControls"
import "../Singletons"

// What the main window shows, in layers from bottom to top: the home page of the current mode,
// the site-list placeholder, the block screen, the no-server screen, the veil over it all while
// the settings window is open, the round buttons and, after an upgrade, the restart bar; and the
// two windows it opens. The window
// loads it once its first frame (the splash screen) is on screen.
Item {
    id: root

    readonly property alias settingsWindow: settingsWindow
    readonly property alias updateWindow: updateWindow
    // Set by the main window: whether its tray icon is shown (and so its menu's Quit).
    property bool trayShown: true

    readonly property bool activeTimer: HsServerLink.unblockTime > 0 // qmllint disable type
    // The home pages show while nothing stands in for them (the block screen, the placeholder).
    readonly property bool homeShown: !siteListPlaceholder.visible && !root.activeTimer
    readonly property bool hasSites: HsServerLink.hasSites
    readonly property bool mainButtonsShown: HsServerLink.connected && HsServerLink.unblockTime === 0 // qmllint disable type
                                             && !siteListPlaceholder.visible
                                             && !(schedulePane.placeholderVisible
                                                  && HsServerLink.appMode === HsAppMode.Schedule)

    // The round buttons: the settings window (closed under its own rules if open), then a page.
    function openSettings(tab) {
        settingsWindow.showHide()
        settingsWindow.changeTab(tab)
    }

    // The "Go to Settings" buttons of the placeholders.
    function toggleSettings(tab) {
        settingsWindow.setShown(!settingsWindow.shown)
        settingsWindow.changeTab(tab)
    }

    function settingsTabForMode() {
        if (HsServerLink.appMode === HsAppMode.Schedule)
            return HsSettingsPages.schedule
        if (HsServerLink.appMode === HsAppMode.Pomodoro)
            return HsSettingsPages.pomodoro
        return HsSettingsPages.siteList
    }

    // Gives the focus to the settings button and takes it away at once, so that the content
    // holds the focus and Tab reaches the controls.
    function takeFocus() {
        settingsButton.forceActiveFocus()
        settingsButton.focus = false
    }

    Material.theme: HsStyle.nightMode ? Material.Dark : Material.Light
    Material.accent: HsStyle.accent
    Material.background: HsStyle.paneBackground

    // Made when first opened, let go when closed.
    HsSettingsLoader {
        id: settingsWindow
        objectName: "settingsLoader"
        quitOffered: !root.trayShown
    }

    // The keyboard comes back to this window when the settings window goes.
    Connections {
        target: settingsWindow
        function onShownChanged() {
            const window = root.Window.window
            if (!settingsWindow.shown && window && window.visible)
                window.requestActivate()
        }
    }

    HsAvailableUpdateWindow {
        id: updateWindow
        objectName: "updateWindow"
    }

    // Layers, from bottom to top.

    MainRoundButton {
        objectName: "noExtensionButton"
        // First in reading order (top right), drawn above the other layers and the veil.
        z: 1

        x: root.width - HsStyle.spacing075 - width
        y: HsStyle.spacing050
        visible: HsServerLink.connected && HsServerLink.unblockTime === 0 && HsServerLink.extensionCount === 0 // qmllint disable type
        dimmed: schedulePane.disableSettingsButton
        toolTipText: qsTr("No extension connected")
        image.source: HsStyle.nightMode ? "qrc:/icons/no_extension_dark.svg" : "qrc:/icons/no_extension_light.svg"
        onClicked: root.openSettings(HsSettingsPages.extensions)
    }

    SwipeView {
        id: homeView
        objectName: "homeView"

        anchors.fill: parent
        interactive: false
        currentIndex: HsServerLink.appMode
        visible: root.homeShown
        enabled: !settingsWindow.shown && HsServerLink.connected

        onActiveFocusChanged: {
            if (homeView.activeFocus && homeView.currentItem)
                homeView.currentItem.forceActiveFocus()
        }

        HsTimerScreen {
            objectName: "timerPane"
            enabled: SwipeView.isCurrentItem
        }

        HsScheduleScreen {
            id: schedulePane
            objectName: "schedulePane"
            enabled: SwipeView.isCurrentItem
            homePageIndex: homeView.currentIndex
            onSettingsRequested: tab => root.toggleSettings(tab)
        }

        HsPomodoroScreen {
            objectName: "pomodoroPane"
            enabled: SwipeView.isCurrentItem
        }
    }

    Rectangle {
        id: siteListPlaceholder
        objectName: "siteListPlaceholder"

        anchors.fill: parent
        anchors.topMargin: HsStyle.spacing
        color: HsStyle.paneBackground
        visible: !root.hasSites
        enabled: HsServerLink.connected

        // The schedule page checks for a running interval when this placeholder comes or goes
        // while no block runs: once the bindings on this visibility have followed, so that the
        // check sees whether the page is on screen.
        onVisibleChanged: {
            if (!root.activeTimer)
                Qt.callLater(schedulePane.startBlockTimer) // qmllint disable type
        }

        MouseArea {
            anchors.fill: parent
        }

        HsPlaceholder {
            anchors.horizontalCenter: parent.horizontalCenter
            y: HsStyle.spacing050
            iconName: "Placeholder_Timer"
            iconSize: 150
            title: qsTr("Site list empty")
            text: qsTr("You need to add sites to\nblock in the settings")
            buttonText: qsTr("Go to Settings")
            button.objectName: "siteListGoToSettings"
            onButtonClicked: root.toggleSettings(HsSettingsPages.siteList)
        }
    }

    HsBlockScreen {
        objectName: "blockScreen"
        anchors.fill: parent
        visible: root.activeTimer
    }

    Rectangle {
        objectName: "noServerScreen"

        anchors.fill: parent
        color: HsStyle.paneBackground
        visible: !HsServerLink.connected

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
        }

        HsPlaceholder {
            id: noServerPlaceholder
            anchors.centerIn: parent
            iconName: "Placeholder_Server"
            iconSpacing: HsStyle.spacing075
            title: qsTr("No server connection")
            // What is being done about it: a server being started, the reason it did not
            // start (the last line of its log), or else what may stand in the way.
            text: HsServerKeeper.starting ? qsTr("Starting the server…")
                                        : HsServerKeeper.failure !== ""
                                          ? qsTr("The server did not start:\n%1").arg(HsServerKeeper.failure)
                                          : qsTr("Can't connect to server part, it could be \nblocked by firewall")
            textLabel.objectName: "noServerText"
            textLabel.width: Math.min(noServerPlaceholder.textLabel.implicitWidth, root.width - 2 * HsStyle.spacing)
            textLabel.wrapMode: Text.Wrap
            textLabel.maximumLineCount: 4
            textLabel.elide: Text.ElideRight
        }
    }

    Rectangle {
        objectName: "settingsVeil"

        anchors.fill: parent
        color: HsStyle.overlayColor
        opacity: 0.4
        visible: settingsWindow.shown

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
        }
    }

    // Above everything, the veil too: the one thing an upgrade asks of the person.
    HsRestartBar {
        objectName: "restartBar"
        z: 2
        width: root.width
    }

    component MainRoundButton: HsRoundButton {
        id: button

        required property string toolTipText
        // Drawn as disabled while the today popup is open, yet pressable: the press that
        // closes the popup also presses the button.
        property bool dimmed: false

        width: 36
        height: 36
        opacity: button.enabled && !button.dimmed ? 1 : 0.5
        image.size: 36

        Accessible.name: button.toolTipText
        Accessible.onPressAction: button.clicked()

        HsToolTip {
            visible: button.hovered
            text: button.toolTipText
        }
    }

    MainRoundButton {
        id: settingsButton
        objectName: "settingsButton"

        x: HsStyle.spacing
        y: root.height - HsStyle.spacing - height
        visible: root.mainButtonsShown
        dimmed: schedulePane.disableSettingsButton
        toolTipText: qsTr("Settings")
        image.source: HsUtils.iconPath("Icon_Settings36", HsStyle.nightMode)
        onClicked: root.openSettings(root.settingsTabForMode())
    }

    MainRoundButton {
        objectName: "modeButton"

        x: root.width - HsStyle.spacing - width
        y: root.height - HsStyle.spacing - height
        visible: root.mainButtonsShown
        dimmed: schedulePane.disableSettingsButton
        toolTipText: qsTr("Mode selection")
        image.source: HsUtils.iconPath("Icon_Mode36", HsStyle.nightMode)
        onClicked: root.openSettings(HsSettingsPages.mode)
    }
}
