// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowserpolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace

namespace HsBrowserPolicy {

bool chromiumForces(const QStringList& folders, const QString& id)
{
    for (const QString& folder : folders) {
        // Chromium reads every .json file of the folder.
        const QFileInfoList files
            = QDir(folder).entryInfoList({ QStringLiteral("*.json") }, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            const QJsonArray forced
                = readObject(file.filePath()).value(QStringLiteral("ExtensionInstallForcelist")).toArray();
            for (const QJsonValue& entry : forced) {
                if (entry.toString().section(QLatin1Char(';'), 0, 0).trimmed() == id)
                    return true;
            }
        }
    }
    return false;
}

bool firefoxForces(const QStringList& files, const QString& id)
{
    for (const QString& path : files) {
        if (!QFileInfo(path).isFile())
            continue;
        const QJsonObject settings = readObject(path)
                                         .value(QStringLiteral("policies"))
                                         .toObject()
                                         .value(QStringLiteral("ExtensionSettings"))
                                         .toObject();
        return settings.value(id).toObject().value(QStringLiteral("installation_mode")).toString()
            == QLatin1String("force_installed");
    }
    return false;
}

} // namespace HsBrowserPolicy
