// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFileDevice>
#include <QString>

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

    // The per-user runtime folder; where the system has none, a folder of this user's own in the
    // temporary folder ("hushwell-" and the user id, mode 0700, owner checked).
    static QString lockFolder();
    // Whether `path` is a folder (not a link) owned by this user and closed to others; one that is
    // ours but open to others is closed first.
    static bool isOwnPrivateFolder(const QString& path);
    // The user's own folder in `temporaryFolder`, made when missing; empty when none can be had.
    static QString ownTemporaryFolder(const QString& temporaryFolder);
    static QString serverLockFile();
    static QString guiLockFile();
};
