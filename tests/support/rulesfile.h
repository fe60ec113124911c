// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// The server's rules file in a data folder (a path ending with "/"), as the tests read and
// write it behind the server's back.
namespace RulesFile {

inline QString path(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("hushwell-server.json");
}

// Empty when there is none.
inline QByteArray read(const QString& dataFolder)
{
    QFile file(path(dataFolder));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool write(const QString& dataFolder, const QByteArray& content)
{
    QDir().mkpath(dataFolder);
    QFile file(path(dataFolder));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace RulesFile
