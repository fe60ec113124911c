// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

class QSaveFile;

// Where a user's private files go and how they are made: the rules, the settings and the
// single-instance locks are nobody else's business, and no other user may block them.
class HsPrivateFiles {
public:
    HsPrivateFiles() = delete;

    static constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions folderMode = fileMode | QFileDevice::ExeOwner;

    // Creates every missing folder along `path` with folderMode; folders that exist keep their mode.
    static bool makeFolder(const QString& path);
    // Gives an existing file fileMode unless it has it already.
    static bool makePrivate(const QString& path);

    // Writes `data` into `file` (opened for writing) and commits it. Every write, the flush and
    // the sync to disk are checked before the rename: QSaveFile buffers small writes and, when the
    // disk refuses them only at its commit, renames the short file over the old one anyway. On
    // failure the old file stays as it was, and `error` (when given) says why.
    static bool saveWhole(QSaveFile& file, QByteArrayView data, QString* error = nullptr);

    // The per-user runtime folder; where the system has none, a folder for this machine below
    // the user's own cache folder (mode 0700), where no other user can take a name first.
    static QString lockFolder();
    // Whether `path` is a folder (not a link) owned by this user and closed to others; one that is
    // ours but open to others is closed first.
    static bool isOwnPrivateFolder(const QString& path);
    static QString serverLockFile();
    static QString guiLockFile();
    // Where the GUI sends the output of a server it starts.
    static QString serverLogFile();
};
