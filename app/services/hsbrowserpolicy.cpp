// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowserpolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
// Answers yes-or-no questions about browser policies by parsing the JSON files anew on each call,
// with no state kept between calls. The Chromium questions pass a test to a shared search that
// stops at the first file to satisfy it, while the Firefox ones look up one extension's settings
// in a single file. A file that cannot be opened, is not valid JSON or has no object at its top
// reads as an empty object, so the answer from it is no.
QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Chromium reads every .json file of its managed folders.
template <typename Test> bool anyChromiumPolicy(const QStringList& folders, Test test)
{
    for (const QString& folder : folders) {
        const QFileInfoList files
            = QDir(folder).entryInfoList({ QStringLiteral("*.json") }, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            if (test(readObject(file.filePath())))
                return true;
        }
    }
    return false;
}

// Firefox reads the first policies file that exists only.
QJsonObject firefoxExtensionSettings(const QStringList& files, const QString& id)
{
    for (const QString& path : files) {
        if (QFileInfo(path).isFile())
            return readObject(path)
                .value(QStringLiteral("policies"))
                .toObject()
                .value(QStringLiteral("ExtensionSettings"))
                .toObject()
                .value(id)
                .toObject();
    }
    return {};
}
} // namespace

namespace HsBrowserPolicy {

bool chromiumForces(const QStringList& folders, const QString& id)
{
    return anyChromiumPolicy(folders, [&id](const QJsonObject& policy) {
        // A missing or mistyped list becomes an empty array, in which nothing matches.
        const QJsonArray forced = policy.value(QStringLiteral("ExtensionInstallForcelist")).toArray();
        return std::any_of(forced.begin(), forced.end(), [&id](const QJsonValue& entry) {
            // Only the part before the first semicolon is compared: "abc;address" and plain "abc"
            // both match the id abc.
            return entry.toString().section(QLatin1Char(';'), 0, 0).trimmed() == id;
        });
    });
}

bool firefoxForces(const QStringList& files, const QString& id)
{
    // The first existing file decides alone: if it does not name the id, later files are not tried
    // and the answer is false.
    return firefoxExtensionSettings(files, id).value(QStringLiteral("installation_mode")).toString()
        == QLatin1String("force_installed");
}

bool chromiumDisablesIncognito(const QStringList& folders)
{
    return anyChromiumPolicy(folders, [](const QJsonObject& policy) {
        // The fallback of -1 keeps a missing or non-numeric value from passing for 1.
        return policy.value(QStringLiteral("IncognitoModeAvailability")).toInt(-1) == 1;
    });
}

bool firefoxAllowsPrivateBrowsing(const QStringList& files, const QString& id)
{
    return firefoxExtensionSettings(files, id).value(QStringLiteral("private_browsing")).toBool();
}

} // namespace HsBrowserPolicy
