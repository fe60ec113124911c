// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Texts both programs compile in. The texts are built during static initialisation; the folders
// are looked up in QStandardPaths on first use (independent of the application names), so that a
// program that chooses its environment at the start of main finds its files there.
namespace HsConstants {

// Wire protocol: command prefixes and hellos.
extern const QString blockPrefix;
extern const QString switchModePrefix;
extern const QString blockListPrefix;
extern const QString intervalsPrefix;
extern const QString extensionCountPrefix;
extern const QString extensionBrowsersPrefix;
extern const QString extensionHello;
// Our own extension's hello: this prefix, then the proof its files hold.
extern const QString extensionProofPrefix;
extern const QString clientHello;
// The history: an extension's report of a blocked page and the count it is answered with, the
// block's end told to extensions that ask for it, and the GUI's history settings and clearing.
extern const QString attemptPrefix;
extern const QString attemptsTodayPrefix;
extern const QString wantBlockEnd;
extern const QString blockEndPrefix;
extern const QString historySettingsPrefix;
extern const QString clearHistory;
extern const QString historyCleared;

// Files and folders. Both folders end with "/".
const QString& dataFolder();
const QString& crashDumpFolder();
extern const QString rulesFileName;
extern const QString settingsFileName;

// GUI settings keys and defaults.
extern const QString darkModeKey;
extern const QString languageKey;
extern const QString notificationsKey;
extern const QString noUpdateVersionKey;
extern const QString pomodoroDurationKey;
extern const QString pomodoroShortBreakKey;
extern const QString pomodoroLongBreakKey;
extern const QString pomodoroDailyCountKey;
extern const QString pomodoroCycleCountKey;
extern const QString defaultNoUpdateVersion;
extern const QString historyKeptDaysKey;
extern const QString historyRecordAttemptsKey;

// Names given to the application objects.
extern const QString organisationName;
extern const QString organisationDomain;
extern const QString applicationName;

// The program's own browser extension.
extern const QString chromiumExtensionId;
extern const QString firefoxExtensionId;
extern const QString firefoxExtensionFile;

} // namespace HsConstants
