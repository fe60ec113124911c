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

    // The per-user runtime folder; the temporary folder only where the system has none.
    static QString lockFolder();
    static QString serverLockFile();
    static QString guiLockFile();
};
