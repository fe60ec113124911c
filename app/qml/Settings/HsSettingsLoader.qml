// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../Singletons"

// The settings window as the main window reaches it. The window (HsSettingsMain) is made when
// it is first shown and let go once it has hidden, so that a program waiting in the tray holds
// none of its pages; a closed window starts on its first page anyway, and every page loads what
// it shows when it is entered. Its operations and state are offered here whether or not the
// window exists.
Item {
    id: root

    // The window, while it exists.
    readonly property var window: loader.item
    readonly property bool shown: !!root.window && root.window.visible
    readonly property int currentTab: root.window ? root.window.currentTab : HsSettingsPages.mode
    // The page entered last, -1 while the window is hidden.
    readonly property int enteredTab: root.window ? root.window.enteredTab : -1
    // Opened links keep their colour on the mode page from one opening of the window to the next.
    property var openedLinks: []
    // No tray icon is shown: the window's menu offers "Quit".
    property bool quitOffered: false

    // Shows the window if it is hidden, else closes it under its closing rules.
    function showHide() {
        if (!root.shown) {
            root.open()
            return
        }
        root.window.showHide()
    }

    // Shows or hides the window without asking (the placeholders' "Go to Settings").
    function setShown(shown) {
        if (shown)
            root.open()
        else if (root.window)
            root.window.visible = false
    }

    function changeTab(tab) {
        if (root.window)
            root.window.changeTab(tab)
    }

    function open() {
        loader.active = true
        if (!root.window.visible)
            root.window.showHide()
    }

    // Once the window has hidden and left its page.
    function release() {
        if (!root.window || root.window.visible)
            return
        root.openedLinks = root.window.openedLinks
        loader.active = false
    }

    Loader {
        id: loader
        active: false
        source: "HsSettingsMain.qml"
        onLoaded: root.window.openedLinks = root.openedLinks
    }

    Binding {
        target: root.window
        when: !!root.window
        property: "quitOffered"
        value: root.quitOffered
    }

    Connections {
        target: root.window
        function onVisibleChanged() {
            if (!root.window.visible)
                Qt.callLater(root.release)
        }
    }
}
