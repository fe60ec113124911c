import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt.labs.platform as Platform
import CorvantisHushwell 1.0
import "./ScreenComponents"
import "./Settings"
import "./SimpleControls"
import "./Singletons"

// The main window: the home page of the current mode, or the screen that stands in for it
// (splash, no server, empty site list, running block). It lives in the tray: closing it only
// hides it, and only the tray's Quit ends the program.
Window {
    id: root

    readonly property bool activeTimer: clientManager.unblockTime > 0
    // Where the window was when it was last closed; -1 until then.
    property int savedX: -1
    property int savedY: -1
    readonly property int targetHeight: root.activeTimer && clientManager.connected ? 170 : 348

    // The home pages show while nothing stands in for them (the block screen, the placeholder).
    readonly property bool homeShown: !siteListPlaceholder.visible && !root.activeTimer
    readonly property bool hasSites: {
        const list = clientManager.blockList
        return !!list && Array.isArray(list.sites) && list.sites.length > 0
    }
    readonly property bool mainButtonsShown: clientManager.connected && clientManager.unblockTime === 0
                                             && !siteListPlaceholder.visible
                                             && !(schedulePane.placeholderVisible
                                                  && clientManager.appMode === HsAppMode.Schedule)

    function modeText() {
        if (clientManager.appMode === HsAppMode.Schedule)
            return qsTr("Schedule mode")
        if (clientManager.appMode === HsAppMode.Pomodoro)
            return qsTr("Pomodoro mode (%1/%2)").arg(pomodoroManager.currentIndex).arg(pomodoroManager.dailyCount)
        return qsTr("Timer mode")
    }

    // The tray message for the block state that has just been received.
    function blockMessage() {
        if (clientManager.unblockTime === 0)
            return qsTr("%1.\nLock disabled.").arg(root.modeText())
        return qsTr("%1.\nLock enabled.\n%2 - %3").arg(root.modeText()).arg(utils.currentTimeToHM())
            .arg(utils.secsSinceEpochToHM(clientManager.unblockTime))
    }

    function notifyBlockChange() {
        // Where the tray shows no messages (or there is no tray to show them), the program
        // stays silent.
        if (!tray.available || !tray.supportsMessages)
            return
        soundControl.playSoundNotification()
        if (config.showNotifications)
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

    // The round buttons: the settings window (closed under its own rules if open), then a page.
    function openSettings(tab) {
        settingsWindow.showHide()
        settingsWindow.changeTab(tab)
    }

    // The "Go to Settings" buttons of the placeholders.
    function toggleSettings(tab) {
        settingsWindow.visible = !settingsWindow.visible
        settingsWindow.changeTab(tab)
    }

    function settingsTabForMode() {
        if (clientManager.appMode === HsAppMode.Schedule)
            return 3
        if (clientManager.appMode === HsAppMode.Pomodoro)
            return 4
        return 2
    }

    title: qsTr("Hushwell")
    // Fixed-size: the window jumps between its two heights and cannot be resized.
    flags: config.isWindows ? Qt.Dialog : Qt.Window | Qt.MSWindowsFixedSizeDialogHint
    width: 363
    height: root.targetHeight
    minimumWidth: root.width
    maximumWidth: root.width
    minimumHeight: root.targetHeight
    maximumHeight: root.targetHeight
    visible: true
    color: HsStyle.paneBackground

    Material.theme: HsStyle.nightMode ? Material.Dark : Material.Light
    Material.accent: HsStyle.accent
    Material.background: HsStyle.paneBackground

    onTargetHeightChanged: root.height = root.targetHeight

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
        if (root.activeFocusItem !== null)
            return
        settingsButton.forceActiveFocus()
        settingsButton.focus = false
    }

    Component.onCompleted: config.checkForUpdate()

    Connections {
        target: clientManager
        function onUnblockTimeChanged() {
            root.notifyBlockChange()
        }
    }

    Connections {
        target: config
        function onNewVersion(version) {
            if (version === config.noUpdateVersion)
                return
            updateWindow.newVersion = version
            updateWindow.show()
        }
    }

    HsSettingsMain {
        id: settingsWindow
        objectName: "settingsWindow"
    }

    HsAvailableUpdateWindow {
        id: updateWindow
        objectName: "updateWindow"
    }

    Platform.SystemTrayIcon {
        id: tray

        // Shown once it has its icon.
        visible: tray.icon.source.toString() !== ""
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

    // Layers, from bottom to top.

    SwipeView {
        id: homeView
        objectName: "homeView"

        anchors.fill: parent
        interactive: false
        currentIndex: clientManager.appMode
        visible: root.homeShown
        enabled: !settingsWindow.visible && clientManager.connected

        onActiveFocusChanged: {
            if (homeView.activeFocus && homeView.currentItem)
                homeView.currentItem.forceActiveFocus()
        }

        HsTimerPane {
            objectName: "timerPane"
            enabled: SwipeView.isCurrentItem
        }

        HsSchedulePane {
            id: schedulePane
            objectName: "schedulePane"
            enabled: SwipeView.isCurrentItem
            homePageIndex: homeView.currentIndex
            onSettingsRequested: tab => root.toggleSettings(tab)
        }

        HsPomodoroPane {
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
        enabled: clientManager.connected

        // The schedule page checks for a running interval when this placeholder goes while
        // the home pages can show.
        onVisibleChanged: {
            // Read afresh: the bindings on this visibility may not have followed yet.
            if (!siteListPlaceholder.visible && !root.activeTimer)
                schedulePane.startBlockTimer()
        }

        MouseArea {
            anchors.fill: parent
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: HsStyle.spacing050

            HsImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 150
                height: 150
                sourceSize.width: 150
                sourceSize.height: 150
                source: utils.iconPath("Placeholder_Timer", HsStyle.nightMode)
            }

            HsVSpacer { height: HsStyle.spacing050 }

            HsLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                font.pixelSize: HsStyle.largeFontSize
                demiBold: true
                text: qsTr("Site list empty")
            }

            HsVSpacer { height: HsStyle.spacing075 }

            HsLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                opacity: 0.8
                lineHeight: 1.4
                text: qsTr("You need to add sites to\nblock in the settings")
            }

            HsVSpacer { height: HsStyle.spacing050 }

            HsButton {
                objectName: "siteListGoToSettings"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Go to Settings")
                onClicked: root.toggleSettings(2)
            }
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
        visible: !clientManager.connected

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
        }

        Column {
            anchors.centerIn: parent

            HsImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 180
                height: 180
                sourceSize.width: 180
                sourceSize.height: 180
                source: utils.iconPath("Placeholder_Server", HsStyle.nightMode)
            }

            HsVSpacer { height: HsStyle.spacing075 }

            HsLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                font.pixelSize: HsStyle.largeFontSize
                demiBold: true
                text: qsTr("No server connection")
            }

            HsVSpacer { height: HsStyle.spacing075 }

            HsLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                opacity: 0.8
                lineHeight: 1.4
                text: qsTr("Can't connect to server part, it could be \nblocked by firewall")
            }
        }
    }

    Rectangle {
        objectName: "settingsVeil"

        anchors.fill: parent
        color: HsStyle.overlayColor
        opacity: 0.4
        visible: settingsWindow.visible

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
        }
    }

    component MainRoundButton: HsRoundButton {
        id: button

        required property string toolTipText

        width: 36
        height: 36
        opacity: button.enabled ? 1 : 0.5
        image.width: 36
        image.height: 36
        image.sourceSize.width: 36
        image.sourceSize.height: 36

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
        enabled: !schedulePane.disableSettingsButton
        toolTipText: qsTr("Settings")
        image.source: utils.iconPath("Icon_Settings36", HsStyle.nightMode)
        onClicked: root.openSettings(root.settingsTabForMode())
    }

    MainRoundButton {
        objectName: "modeButton"

        x: root.width - HsStyle.spacing - width
        y: root.height - HsStyle.spacing - height
        visible: root.mainButtonsShown
        enabled: !schedulePane.disableSettingsButton
        toolTipText: qsTr("Mode selection")
        image.source: utils.iconPath("Icon_Mode36", HsStyle.nightMode)
        onClicked: root.openSettings(0)
    }

    MainRoundButton {
        objectName: "noExtensionButton"

        x: root.width - HsStyle.spacing075 - width
        y: HsStyle.spacing050
        visible: clientManager.connected && clientManager.unblockTime === 0 && clientManager.extensionCount === 0
        enabled: !schedulePane.disableSettingsButton
        toolTipText: qsTr("No extension connected")
        image.source: HsStyle.nightMode ? "qrc:/icons/no_extension_dark.svg" : "qrc:/icons/no_extension_light.svg"
        onClicked: root.openSettings(5)
    }

    HsSplashScreen {
        objectName: "splashScreen"
        anchors.fill: parent
    }
}
