// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconstants.h"

#include <QStandardPaths>

namespace {
QString makeDataFolder()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return (locations.isEmpty() ? QString() : locations.first()) + QStringLiteral("/Corvantis/Hushwell/");
}
} // namespace

namespace HsConstants {

const QString blockPrefix = QStringLiteral("block-");
const QString switchModePrefix = QStringLiteral("switchMode-");
const QString blockListPrefix = QStringLiteral("blockList-");
const QString intervalsPrefix = QStringLiteral("intervals-");
const QString extensionCountPrefix = QStringLiteral("extensionCount-");
const QString extensionBrowsersPrefix = QStringLiteral("extensionBrowsers-");
const QString extensionHello = QStringLiteral("extension");
const QString extensionProofPrefix = QStringLiteral("extension-");
const QString clientHello = QStringLiteral("client");
const QString attemptPrefix = QStringLiteral("attempt-");
const QString attemptsTodayPrefix = QStringLiteral("attemptsToday-");
const QString wantBlockEnd = QStringLiteral("wantBlockEnd");
const QString blockEndPrefix = QStringLiteral("blockEnd-");
const QString historySettingsPrefix = QStringLiteral("historySettings-");
const QString clearHistory = QStringLiteral("clearHistory");
const QString historyCleared = QStringLiteral("historyCleared");

const QString& dataFolder()
{
    static const QString folder = makeDataFolder();
    return folder;
}

const QString& crashDumpFolder()
{
    static const QString folder = dataFolder() + QStringLiteral("CrashDumps/");
    return folder;
}

const QString rulesFileName = QStringLiteral("hushwell-server.json");
const QString settingsFileName = QStringLiteral("hushwell.ini");

const QString darkModeKey = QStringLiteral("darkMode");
const QString languageKey = QStringLiteral("language");
const QString notificationsKey = QStringLiteral("notifications");
const QString noUpdateVersionKey = QStringLiteral("noUpdateVersion");
const QString pomodoroDurationKey = QStringLiteral("pomodoro/duration");
const QString pomodoroShortBreakKey = QStringLiteral("pomodoro/shortBreak");
const QString pomodoroLongBreakKey = QStringLiteral("pomodoro/longBreak");
const QString pomodoroDailyCountKey = QStringLiteral("pomodoro/dailyCount");
const QString pomodoroCycleCountKey = QStringLiteral("pomodoro/cycleCount");
const QString defaultNoUpdateVersion = QStringLiteral("0.0.0");
const QString historyKeptDaysKey = QStringLiteral("history/keptDays");
const QString historyRecordAttemptsKey = QStringLiteral("history/recordAttempts");

const QString organisationName = QStringLiteral("Corvantis");
const QString organisationDomain = QStringLiteral(HS_ORGANISATION_DOMAIN);
const QString applicationName = QStringLiteral("Hushwell");

// Our own extension's ids, from the build: the Chromium id follows from its signing key, the gecko
// id is fixed in extension/identity.json.
const QString chromiumExtensionId = QStringLiteral(HS_CHROMIUM_EXTENSION_ID);
const QString firefoxExtensionId = QStringLiteral(HS_FIREFOX_EXTENSION_ID);
const QString firefoxExtensionFile = QStringLiteral(HS_FIREFOX_EXTENSION_ID ".xpi");

} // namespace HsConstants
