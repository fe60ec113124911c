// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QString>

// Firefox reads one policies file. Strict mode adds an entry for our extension to its
// ExtensionSettings (installed by force, allowed in private windows) and takes only that entry
// out again, so that an administrator's own policies stay as they were.
namespace HsFirefoxPolicy {

enum class Outcome {
    Changed,
    Unchanged,
    // The file is not a policies document (not JSON, or the parts we touch are of another type):
    // it is left as it stands.
    Unreadable,
    WriteFailed,
};

// What strict mode asks of Firefox for our extension `id`.
QJsonObject entry(const QString& id);
// The policies document with our entry added, or without it; `changed` tells whether it differs.
// False with `*changed` untouched when the document has parts of another type than Firefox reads.
bool withEntry(QJsonObject& document, const QString& id, bool* changed);
bool withoutEntry(QJsonObject& document, const QString& id, bool* changed);

// The same on a file, which keeps its formatting outside our entry. A missing file starts from
// `seed` (the copy Firefox reads while the file is missing), when there is one; a file left with
// nothing but what `seed` holds is removed, so that Firefox reads the seed again. An entry of
// the administrator's own for our extension is written to `kept` before ours replaces it, and
// put back from there by remove() (while our entry is still in force).
Outcome add(const QString& file, const QString& id, const QString& seed = QString(), const QString& kept = QString());
Outcome remove(
    const QString& file, const QString& id, const QString& seed = QString(), const QString& kept = QString());

} // namespace HsFirefoxPolicy
