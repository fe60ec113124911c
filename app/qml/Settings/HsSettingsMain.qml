// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import CorvantisHushwell
import "../SimpleControls"
import "../SpecialControls"
import "../Singletons"
import "./Pages"

// The settings window: a menu on the left and the eight pages on the right. It lives as long
// as the program and is only shown and hidden. A page loads when it is entered (shown while
// the window is visible) and commits when it is left; the site list and the schedule ask
// before they are left with bad input.
Window {
    id: root

    // The pending question was raised by closing the window rather than by changing the page.
    property bool wasExit: false
    // The page to show once the user confirms the question.
    property int moveToTab: HsSettingsPages.mode
    // The question is open and not yet answered.
    property bool questionPending: false

    readonly property int currentTab: pageView.currentIndex
    // The page entered last, -1 while the window is hidden.
    property int enteredTab: -1
    // The pages, each at its place in HsSettingsPages.
    readonly property var pages: [modePane, commonPane, siteListPane, schedulePane, pomodoroPane, statisticsPane,
                                  extensionPane, aboutPane]
    // The page the view is sliding away from, -1 once it stands still.
    property int leavingTab: -1
    // The rows of the mode page whose link has been opened.
    property alias openedLinks: modePane.openedLinks
    // What "Yes" does for the open question (ask()); null for the questions about bad input.
    property var pendingAnswer: null
    // No tray icon is shown, whose menu would quit the program: the menu offers "Quit" instead.
    property bool quitOffered: false
    // "Quit" was chosen: the program ends once the window has hidden, its page left and saved.
    property bool quitting: false

    function changeTab(tab) {
        if (tab === pageView.currentIndex || tab < 0 || tab >= HsSettingsPages.count)
            return
        // While a question is pending its answer decides; a hidden window holds no edits to guard.
        if (root.visible && (root.questionPending || root.askBeforeLeaving(false, tab)))
            return
        pageView.currentIndex = tab
    }

    function showHide() {
        if (!root.visible) {
            root.show()
            root.raise()
            root.requestActivate()
            return
        }
        if (root.askBeforeLeaving(true, HsSettingsPages.mode))
            return
        pageView.currentIndex = HsSettingsPages.mode
        root.hide()
    }

    // Opens a question; `onYes` runs when the user answers "Yes" (see pendingAnswer). An empty
    // title leaves the description alone.
    function ask(title, description, onYes) {
        root.pendingAnswer = onYes
        root.questionPending = true
        errorPopup.show(title, description)
    }

    // Closes the window under its closing rules (the page commits, bad input is asked about
    // first), then ends the program as the tray's Quit does.
    function quit() {
        root.quitting = true
        root.showHide()
    }

    // Up and Down in the menu: the entry above or below, and its page.
    function stepMenu(from, step) {
        const tab = Math.max(0, Math.min(HsSettingsPages.count - 1, from + step))
        root.changeTab(tab)
        if (!root.questionPending)
            root.menuEntry(pageView.currentIndex).forceActiveFocus()
    }

    function pageInView(tab) {
        return tab === pageView.currentIndex || tab === root.leavingTab
    }

    function menuEntry(tab) {
        return tab < menuEntries.count ? menuEntries.itemAt(tab) : aboutEntry
    }

    // Opens the question when the shown page holds bad input; true when it did.
    function askBeforeLeaving(exit, tab) {
        if (pageView.currentIndex === HsSettingsPages.siteList && siteListPane.hasErrors())
            root.ask(qsTr("Close site list settings?"), qsTr("All incorrect data will be removed"), null)
        else if (pageView.currentIndex === HsSettingsPages.schedule && schedulePane.checkIntervals())
            root.ask(qsTr("Close schedule settings?"), qsTr("All overlapping intervals will be autocorrected"), null)
        else
            return false
        root.wasExit = exit
        root.moveToTab = tab
        return true
    }

    function updateEnteredTab() {
        const tab = root.visible ? pageView.currentIndex : -1
        if (tab === root.enteredTab)
            return
        if (root.enteredTab >= 0) {
            const left = root.pages[root.enteredTab]
            left.leave()
            left.shown = false
        }
        root.enteredTab = tab
        if (tab >= 0) {
            const entered = root.pages[tab]
            entered.shown = true
            entered.enter()
        }
    }

    objectName: "settingsWindow"
    title: qsTr("Settings")
    flags: Qt.Dialog
    width: 750
    height: 587
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: false
    color: HsStyle.settingsBackground

    Material.theme: HsStyle.nightMode ? Material.Dark : Material.Light
    Material.accent: HsStyle.accent
    Material.background: HsStyle.settingsBackground

    onClosing: function (close) {
        // The title bar's close goes through the same rules as the main window's buttons.
        close.accepted = false
        root.showHide()
    }

    onVisibleChanged: {
        if (!root.visible) {
            root.questionPending = false
            errorPopup.close()
        }
        root.updateEnteredTab()
        // Once the page has sent what it commits.
        if (!root.visible && root.quitting)
            Qt.callLater(Qt.exit, 0) // qmllint disable type
    }

    // A block that starts while the window is open ends the editing without a question: the
    // shown page keeps what is valid (or corrected), and the window goes.
    Connections {
        target: HsServerLink
        function onUnblockTimeChanged(unblockTime) {
            if (!root.visible || unblockTime <= 0)
                return
            if (pageView.currentIndex === HsSettingsPages.siteList)
                siteListPane.saveOnlyCorrect()
            else if (pageView.currentIndex === HsSettingsPages.schedule)
                schedulePane.autocorrectOnSave()
            root.questionPending = false
            errorPopup.close()
            settingsSnackbar.hide()
            root.hide()
        }
    }

    // Everything in the window, in one focus scope: Escape that no control takes for itself
    // closes the window under its closing rules, like the title bar's close.
    FocusScope {
        id: content

        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: root.showHide()

        Column {
            id: menu

            x: 10
            y: 30
            width: 200
            height: root.height - 60
            spacing: HsStyle.spacing075

            Repeater {
                id: menuEntries
                // Every page but About, which stands apart at the foot.
                model: HsSettingsPages.about

                HsMenuButton {
                    required property int index

                    objectName: "menuButton" + index
                    text: [qsTr("Mode"), qsTr("Common"), qsTr("Site list"), qsTr("Schedule"), qsTr("Pomodoro"),
                           qsTr("Statistics"), qsTr("Extensions")][index]
                    iconName: ["settings/Icon_Mode", "settings/Icon_Settings", "settings/Icon_Black_List",
                               "settings/Icon_Schedule", "settings/Icon_Pomodoro", "settings/Icon_Statistics",
                               "settings/Icon_Extensions"][index]
                    highlighted: pageView.currentIndex === index
                    onClicked: root.changeTab(index)
                    Keys.onUpPressed: root.stepMenu(index, -1)
                    Keys.onDownPressed: root.stepMenu(index, 1)
                }
            }
        }

        HsMenuButton {
            id: aboutEntry
            objectName: "menuButton" + HsSettingsPages.about
            Keys.onUpPressed: root.stepMenu(HsSettingsPages.about, -1)
            Keys.onDownPressed: {
                if (root.quitOffered)
                    quitEntry.forceActiveFocus()
                else
                    root.stepMenu(HsSettingsPages.about, 1)
            }
            x: menu.x
            // Above "Quit" while that is offered.
            y: root.height - 30 - height - (root.quitOffered ? height + menu.spacing : 0)
            text: qsTr("About")
            iconName: "settings/about"
            highlighted: pageView.currentIndex === HsSettingsPages.about
            onClicked: root.changeTab(HsSettingsPages.about)
        }

        HsMenuButton {
            id: quitEntry
            objectName: "quitEntry"
            x: menu.x
            y: root.height - 30 - height
            visible: root.quitOffered
            text: qsTr("Quit")
            iconName: "settings/Icon_Quit"
            Keys.onUpPressed: aboutEntry.forceActiveFocus()
            onClicked: root.quit()
        }

        HsPane {
            id: pageArea

            x: menu.x + menu.width + 10
            y: 20
            width: root.width - x - 20
            height: root.height - 40
            padding: 0
            shadowEnabled: true
            focusPolicy: Qt.NoFocus

            SwipeView {
                id: pageView
                objectName: "pageView"

                anchors.fill: parent
                interactive: false
                focusPolicy: Qt.NoFocus
                // The view makes itself a Tab stop whatever its focus policy says: Tab after
                // "About" would land on the page itself, where nothing shows it.
                activeFocusOnTab: false
                clip: true

                // Only the page in view (and, while the view slides, the one it leaves) is shown,
                // and so only its controls are in the accessibility tree: the others lie beside it,
                // clipped, and would be reported as showing.
                property int shownIndex: 0
                onCurrentIndexChanged: {
                    root.leavingTab = pageView.shownIndex
                    pageView.shownIndex = pageView.currentIndex
                    slideEnd.restart()
                    root.updateEnteredTab()
                }

                Timer {
                    id: slideEnd
                    // The view's slide takes 250 ms.
                    interval: 300
                    onTriggered: root.leavingTab = -1
                }

                HsModePage {
                    id: modePane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "modePane"
                    browserToast: browserToast
                    settingsWindow: root
                }
                HsCommonPage {
                    id: commonPane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "commonPane"
                }
                HsSiteListPage {
                    id: siteListPane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "siteListPane"
                    settingsToast: settingsToast
                    settingsSnackbar: settingsSnackbar
                }
                HsSchedulePage {
                    id: schedulePane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "scheduleEditor"
                    settingsToast: settingsToast
                    settingsSnackbar: settingsSnackbar
                }
                HsPomodoroPage {
                    id: pomodoroPane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "pomodoroSettings"
                }
                HsStatisticsPage {
                    id: statisticsPane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "statisticsPane"
                    settingsWindow: root
                    settingsSnackbar: settingsSnackbar
                }
                HsExtensionPage {
                    id: extensionPane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "extensionPane"
                }
                HsAboutPage {
                    id: aboutPane
                    visible: root.pageInView(SwipeView.index)
                    objectName: "aboutPane"
                    browserToast: browserToast
                }
            }
        }

        HsToast {
            id: settingsToast
            objectName: "settingsToast"
            anchors.right: parent.right
            anchors.rightMargin: 250
            anchors.bottom: parent.bottom
            anchors.bottomMargin: HsStyle.spacing200
        }

        HsToast {
            id: browserToast
            objectName: "browserToast"
            anchors.right: parent.right
            anchors.rightMargin: 250
            anchors.bottom: parent.bottom
            anchors.bottomMargin: HsStyle.spacing200
            text: qsTr("The browser is starting")
        }

        HsSnackbar {
            id: settingsSnackbar
            objectName: "settingsSnackbar"
            x: 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: HsStyle.spacing
        }

        HsErrorPopup {
            id: errorPopup
            objectName: "errorPopup"
            anchors.centerIn: Overlay.overlay

            onContinueEditing: {
                root.questionPending = false
                root.pendingAnswer = null
                root.quitting = false
            }
            onForget: {
                root.questionPending = false
                if (root.pendingAnswer) {
                    const answer = root.pendingAnswer
                    root.pendingAnswer = null
                    answer()
                    return
                }
                // Only a loaded site list has rows to save: an unloaded one would overwrite the
                // block list with nothing.
                if (siteListPane.isSiteListLoaded)
                    siteListPane.saveOnlyCorrect()
                schedulePane.autocorrectOnSave()
                if (root.wasExit) {
                    settingsSnackbar.hide()
                    root.hide()
                } else {
                    pageView.currentIndex = root.moveToTab
                }
            }
        }
    }
}
