// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsfirefoxpolicy.h"

#include "hsjsontext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
const QString policiesKey = QStringLiteral("policies");
const QString settingsKey = QStringLiteral("ExtensionSettings");

enum class Read { Missing, Read, Unreadable };

// The document and, in `text`, the bytes it was read from.
Read readDocument(const QString& file, QJsonObject* document, QByteArray* text = nullptr)
{
    QFile in(file);
    if (!in.exists())
        return Read::Missing;
    if (!in.open(QIODevice::ReadOnly))
        return Read::Unreadable;
    const QByteArray bytes = in.readAll();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return Read::Unreadable;
    *document = json.object();
    if (text)
        *text = bytes;
    return Read::Read;
}

bool writeText(const QString& file, const QByteArray& text)
{
    const bool existed = QFileInfo::exists(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush())
        return false;
    if (!out.commit())
        return false;
    // Firefox runs as every user: a new file is readable by all (an existing one keeps its mode).
    return existed
        || QFile::setPermissions(file,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                | QFile::ReadOther);
}

// `document` written over `text` (what the file held, or the seed it starts from): only our
// entry's part of the text changes, so an administrator's file keeps its formatting.
// `entryText` is the text our entry's place takes, when it is given (an administrator's, put back).
bool writeDocument(const QString& file, const QJsonObject& document, const QByteArray& text, const QString& id,
    const QByteArray& entryText = QByteArray())
{
    QByteArray out;
    if (!text.isEmpty()) {
        out = HsJsonText::edited(text, document, { policiesKey, settingsKey, id }, entryText);
        // Read back as the document it must be, or written whole.
        if (QJsonDocument::fromJson(out).object() != document)
            out.clear();
    }
    if (out.isEmpty())
        out = QJsonDocument(document).toJson(QJsonDocument::Indented);
    return writeText(file, out);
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

QJsonValue entryIn(const QJsonObject& document, const QString& id)
{
    return document.value(policiesKey).toObject().value(settingsKey).toObject().value(id);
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

Outcome add(const QString& file, const QString& id, const QString& seed, const QString& kept)
{
    QJsonObject document;
    QByteArray text;
    switch (readDocument(file, &document, &text)) {
    case Read::Unreadable:
        return Outcome::Unreadable;
    case Read::Missing:
        // A seed that cannot be read is no policy Firefox would apply either.
        if (seed.isEmpty() || readDocument(seed, &document, &text) != Read::Read) {
            document = QJsonObject();
            text.clear();
        }
        break;
    case Read::Read:
        break;
    }
    const QJsonValue before = entryIn(document, id);
    bool changed = false;
    if (!withEntry(document, id, &changed))
        return Outcome::Unreadable;
    if (!changed && QFileInfo::exists(file))
        return Outcome::Unchanged;
    // An administrator's own entry for our extension is set aside, once and as written, for the
    // removal to put back.
    if (changed && before.isObject() && !kept.isEmpty() && !QFileInfo::exists(kept)) {
        QByteArray entryText = HsJsonText::valueText(text, { policiesKey, settingsKey, id });
        if (entryText.isEmpty())
            entryText = QJsonDocument(before.toObject()).toJson(QJsonDocument::Indented);
        if (!writeText(kept, entryText))
            return Outcome::WriteFailed;
    }
    return writeDocument(file, document, text, id) ? Outcome::Changed : Outcome::WriteFailed;
}

Outcome remove(const QString& file, const QString& id, const QString& seed, const QString& kept)
{
    QJsonObject document;
    QByteArray text;
    switch (readDocument(file, &document, &text)) {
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
    QJsonObject administrators;
    QByteArray administratorsText;
    const bool restore = !kept.isEmpty() && readDocument(kept, &administrators, &administratorsText) == Read::Read;
    if (!changed) {
        // Our entry was taken out by hand: what was kept has no place to go back to.
        if (restore)
            QFile::remove(kept);
        return Outcome::Unchanged;
    }
    if (restore) {
        QJsonObject policies = document.value(policiesKey).toObject();
        QJsonObject settings = policies.value(settingsKey).toObject();
        settings.insert(id, administrators);
        policies.insert(settingsKey, settings);
        document.insert(policiesKey, policies);
    }
    QJsonObject seeded;
    const bool onlySeed = !seed.isEmpty() && readDocument(seed, &seeded) == Read::Read && seeded == document;
    const bool written = isEmptyDocument(document) || onlySeed
        ? QFile::remove(file)
        : writeDocument(file, document, text, id, administratorsText);
    if (!written)
        return Outcome::WriteFailed;
    if (restore)
        QFile::remove(kept);
    return Outcome::Changed;
}

} // namespace HsFirefoxPolicy
