// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconstants.h"

#include <QStandardPaths>

namespace {
QString makeDataFolder()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The first location is the user's own writable one, for example "/home/user/.local/share"
    // gives "/home/user/.local/share/Corvantis/Hushwell/".
    return (locations.isEmpty() ? QString() : locations.first()) + QStringLiteral("/Corvantis/Hushwell/");
}
} // namespace

namespace HsConstants {

const QString& dataFolder()
{
    static const QString folder = makeDataFolder();
    return folder;
}

const QString& crashDumpFolder()
{
    // Appended without a separator, so this relies on dataFolder() ending with "/".
    static const QString folder = dataFolder() + QStringLiteral("CrashDumps/");
    return folder;
}

const QString rulesFileName = QStringLiteral("hushwell-server.json");

const QString organisationName = QStringLiteral("Corvantis");
const QString organisationDomain = QStringLiteral(HS_ORGANISATION_DOMAIN);
const QString applicationName = QStringLiteral("Hushwell");

// Our own extension's ids, from the build: the Chromium id follows from its signing key, the gecko
// id is fixed in extension/identity.json.
const QString chromiumExtensionId = QStringLiteral(HS_CHROMIUM_EXTENSION_ID);
const QString firefoxExtensionId = QStringLiteral(HS_FIREFOX_EXTENSION_ID);
// The compiler joins the two adjacent literals, so the macro must expand to a quoted string, not a
// bare word.
const QString firefoxExtensionFile = QStringLiteral(HS_FIREFOX_EXTENSION_ID ".xpi");

} // namespace HsConstants
