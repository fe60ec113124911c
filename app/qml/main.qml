// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Window
import Qt.labs.platform as Platform
import CorvantisHushwell 1.0
import "./MainWindow"
import "./Singletons"

// The main window: the home page of the current mode, or the screen that stands in for it
// (splash, no server, empty site list, running block). It lives in the tray: closing it only
// hides it, and only the tray's Quit ends the program (or, with no tray shown, the settings
// menu's).
Window {
    id: root

    readonly property bool activeTimer: HsServerLink.unblockTime > 0 // qmllint disable type
    // Where the window was when it was last closed; -1 until then.
    property int savedX: -1
    property int savedY: -1
    readonly property int targetHeight: root.activeTimer && HsServerLink.connected ? 170 : 348

    // The layers of the window (HsMainLayers), loaded after the first frame; null until then.
    // Named by address rather than by type, so that the first frame waits for none of its
    // imports.
    readonly property var layers: content.item

    function modeText() {
        if (HsServerLink.appMode === HsAppMode.Schedule)
            return qsTr("Schedule mode")
        if (HsServerLink.appMode === HsAppMode.Pomodoro)
            return qsTr("Pomodoro mode (%1/%2)").arg(HsPomodoroManager.currentIndex).arg(HsPomodoroManager.dailyCount)
        return qsTr("Timer mode")
    }

    // The tray message for the block state that has just been received.
    function blockMessage() {
        if (HsServerLink.unblockTime === 0) // qmllint disable type
            return qsTr("%1.\nLock disabled.").arg(root.modeText())
        return qsTr("%1.\nLock enabled.\n%2 - %3").arg(root.modeText()).arg(HsUtils.currentTimeToHM())
            .arg(HsUtils.secsSinceEpochToHM(HsServerLink.unblockTime))
    }

    function notifyBlockChange() {
        // Where the tray shows no messages (or there is no tray to show them), the program
        // stays silent.
        if (!tray.available || !tray.supportsMessages)
            return
        HsSoundControl.playSoundNotification()
        if (HsConfig.showNotifications)
            tray.showMessage("Hushwell", root.blockMessage())
    }

    function showWindow() {
        if (root.savedX >= 0 && root.savedY >= 0) {
            root.x = root.savedX
            root.y = root.savedY
        }
        if (root.visibility === Window.Minimized)
            root.showNormal()
        else
            root.show()
        root.raise()
        root.requestActivate()
    }

    title: qsTr("Hushwell")
    // Fixed-size: the window jumps between its two heights and cannot be resized.
    flags: HsConfig.isWindows ? Qt.Dialog : Qt.Window | Qt.MSWindowsFixedSizeDialogHint
    width: 363
    height: root.targetHeight
    minimumWidth: root.width
    maximumWidth: root.width
    minimumHeight: root.targetHeight
    maximumHeight: root.targetHeight
    // The new program after an upgrade, started while the old one was hidden in the tray, stays there.
    visible: !HsProgramUpdate.startsHidden
    color: HsStyle.paneBackground

    onTargetHeightChanged: root.height = root.targetHeight

    // Hidden, the window draws no first frame to load its layers after.
    Component.onCompleted: {
        if (!root.visible)
            content.active = true
    }

    onClosing: function (close) {
        close.accepted = false
        root.savedX = root.x
        root.savedY = root.y
        // Without a tray a hidden window could be neither reached nor quit: it is minimised.
        if (tray.available)
            root.hide()
        else
            root.showMinimized()
    }

    // With nothing focused, the content takes the focus, so that Tab reaches the controls.
    onActiveFocusItemChanged: {
        if (root.activeFocusItem === null && root.layers)
            root.layers.takeFocus()
    }

    // The splash screen alone is cheap to show; the rest loads behind it. The window asks for
    // the keyboard, as it does when brought back from the tray, so that keys reach it at once.
    onFrameSwapped: {
        if (content.active)
            return
        content.active = true
        root.requestActivate()
    }

    Connections {
        target: HsServerLink
        function onUnblockTimeChanged() {
            root.notifyBlockChange()
        }
    }

    // A browser the running block stops reaching is named once.
    Connections {
        target: HsExtensionManager.coverage
        function onCoverageLost(name, hadExtension) {
            if (!tray.available || !tray.supportsMessages || !HsConfig.showNotifications)
                return
            tray.showMessage("Hushwell", hadExtension
                ? qsTr("Blocking stopped in %1: the extension was switched off or removed").arg(name)
                : qsTr("%1 is not blocked: no Hushwell extension is connected from it").arg(name))
        }
    }

    Connections {
        target: HsConfig
        function onNewVersion(version) {
            if (version === HsConfig.noUpdateVersion)
                return
            root.layers.updateWindow.newVersion = version
            root.layers.updateWindow.show()
        }
    }

    Platform.SystemTrayIcon {
        id: tray

        icon.source: root.activeTimer ? "qrc:/icons/Icon_Hushwell_blocked_48x48.svg"
                                      : "qrc:/icons/Icon_Hushwell_48x48.svg"
        tooltip: "Hushwell: " + (root.activeTimer ? qsTr("blocked") : qsTr("unblocked"))

        menu: Platform.Menu {
            Platform.MenuItem {
                text: qsTr("Open")
                onTriggered: root.showWindow()
            }
            Platform.MenuItem {
                text: qsTr("Quit")
                onTriggered: Qt.exit(0)
            }
        }

        onActivated: function (reason) {
            if (reason === Platform.SystemTrayIcon.DoubleClick)
                root.showWindow()
        }
        onMessageClicked: root.showWindow()
    }

    Loader {
        id: content
        objectName: "layers"

        anchors.fill: parent
        active: false
        source: "MainWindow/HsMainLayers.qml"
        onLoaded: {
            // By now the tray icon has its image.
            tray.show()
            // Started hidden with no tray to come back from: the window shows after all.
            if (!root.visible && !tray.available)
                root.showWindow()
            // Asked once the scene has been built.
            HsConfig.checkForUpdate()
        }
    }

    // Without a tray icon, the settings window's menu offers the Quit of the tray's.
    Binding {
        target: content.item
        when: content.status === Loader.Ready
        property: "trayShown"
        value: tray.available && tray.visible
    }

    HsSplashScreen {
        objectName: "splashScreen"
        anchors.fill: parent
    }
}
