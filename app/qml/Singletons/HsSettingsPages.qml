// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton
import QtQuick

// The settings window's pages by name: each is its page's place in the window's page view and
// in the menu, About last and apart.
QtObject {
    readonly property int mode: 0
    readonly property int common: 1
    readonly property int siteList: 2
    readonly property int schedule: 3
    readonly property int pomodoro: 4
    readonly property int statistics: 5
    readonly property int extensions: 6
    readonly property int about: 7
    readonly property int count: 8
}
