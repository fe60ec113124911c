// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsfirefoxpolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
const QString policiesKey = QStringLiteral("policies");
const QString settingsKey = QStringLiteral("ExtensionSettings");

enum class Read { Missing, Read, Unreadable };

Read readDocument(const QString& file, QJsonObject* document)
{
    QFile in(file);
    if (!in.exists())
        return Read::Missing;
    if (!in.open(QIODevice::ReadOnly))
        return Read::Unreadable;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return Read::Unreadable;
    *document = json.object();
    return Read::Read;
}

bool writeDocument(const QString& file, const QJsonObject& document)
{
    const bool existed = QFileInfo::exists(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(document).toJson(QJsonDocument::Indented)) < 0)
        return false;
    if (!out.commit())
        return false;
    // Firefox runs as every user: a new file is readable by all (an existing one keeps its mode).
    return existed
        || QFile::setPermissions(file,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                | QFile::ReadOther);
}

// The object under `key`, or an empty one when there is none; false when `key` holds another type.
bool objectAt(const QJsonObject& parent, const QString& key, QJsonObject* child)
{
    const QJsonValue value = parent.value(key);
    if (value.isUndefined()) {
        *child = QJsonObject();
        return true;
    }
    if (!value.isObject())
        return false;
    *child = value.toObject();
    return true;
}

bool isEmptyDocument(const QJsonObject& document)
{
    return document.isEmpty() || (document.size() == 1 && document.value(policiesKey) == QJsonObject());
}
} // namespace

namespace HsFirefoxPolicy {

QJsonObject entry(const QString& id)
{
    // Firefox ESR 140 does not lock an add-on whose force_installed entry has no install_url (a
    // person could switch it off), and skips the rest of the ExtensionSettings after it. The
    // package's own system-wide copy is named: Firefox compares it with the copy it runs and
    // installs nothing while their versions agree.
    const QString installUrl
        = QStringLiteral("file:///usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/%1.xpi").arg(id);
    return { { QStringLiteral("installation_mode"), QStringLiteral("force_installed") },
        { QStringLiteral("install_url"), installUrl }, { QStringLiteral("private_browsing"), true } };
}

bool withEntry(QJsonObject& document, const QString& id, bool* changed)
{
    QJsonObject policies;
    QJsonObject settings;
    QJsonObject ours;
    if (!objectAt(document, policiesKey, &policies) || !objectAt(policies, settingsKey, &settings)
        || !objectAt(settings, id, &ours))
        return false;
    // An administrator's other keys for our extension stay; ours are set over them.
    const QJsonObject wanted = entry(id);
    *changed = false;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        if (ours.value(it.key()) != it.value()) {
            ours.insert(it.key(), it.value());
            *changed = true;
        }
    }
    if (*changed) {
        settings.insert(id, ours);
        policies.insert(settingsKey, settings);
        document.insert(policiesKey, policies);
    }
    return true;
}

bool withoutEntry(QJsonObject& document, const QString& id, bool* changed)
{
    QJsonObject policies;
    QJsonObject settings;
    QJsonObject ours;
    if (!objectAt(document, policiesKey, &policies) || !objectAt(policies, settingsKey, &settings)
        || !objectAt(settings, id, &ours))
        return false;
    // Only the values strict mode set go; a value an administrator changed since is theirs.
    const QJsonObject wanted = entry(id);
    *changed = false;
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        if (ours.contains(it.key()) && ours.value(it.key()) == it.value()) {
            ours.remove(it.key());
            *changed = true;
        }
    }
    if (!*changed)
        return true;
    if (ours.isEmpty())
        settings.remove(id);
    else
        settings.insert(id, ours);
    if (settings.isEmpty())
        policies.remove(settingsKey);
    else
        policies.insert(settingsKey, settings);
    document.insert(policiesKey, policies);
    return true;
}

Outcome add(const QString& file, const QString& id, const QString& seed)
{
    QJsonObject document;
    switch (readDocument(file, &document)) {
    case Read::Unreadable:
        return Outcome::Unreadable;
    case Read::Missing:
        // A seed that cannot be read is no policy Firefox would apply either.
        if (seed.isEmpty() || readDocument(seed, &document) != Read::Read)
            document = QJsonObject();
        break;
    case Read::Read:
        break;
    }
    bool changed = false;
    if (!withEntry(document, id, &changed))
        return Outcome::Unreadable;
    if (!changed && QFileInfo::exists(file))
        return Outcome::Unchanged;
    return writeDocument(file, document) ? Outcome::Changed : Outcome::WriteFailed;
}

Outcome remove(const QString& file, const QString& id, const QString& seed)
{
    QJsonObject document;
    switch (readDocument(file, &document)) {
    case Read::Missing:
        return Outcome::Unchanged;
    case Read::Unreadable:
        return Outcome::Unreadable;
    case Read::Read:
        break;
    }
    bool changed = false;
    if (!withoutEntry(document, id, &changed))
        return Outcome::Unreadable;
    if (!changed)
        return Outcome::Unchanged;
    QJsonObject seeded;
    const bool onlySeed = !seed.isEmpty() && readDocument(seed, &seeded) == Read::Read && seeded == document;
    if (isEmptyDocument(document) || onlySeed)
        return QFile::remove(file) ? Outcome::Changed : Outcome::WriteFailed;
    return writeDocument(file, document) ? Outcome::Changed : Outcome::WriteFailed;
}

} // namespace HsFirefoxPolicy
