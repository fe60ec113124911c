// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// A small file system mounted on a folder for as long as it lives, in a mount namespace of the
// test process's own, so that a full disk can be had without touching the machine. Needs root.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Whether mounts made from here on are this process's and its children's alone.
    static bool privateMounts();

    bool isMounted() const { return m_mounted; }
    qint64 freeBytes() const;
    // Fills the disk with a file of its own until no more than `spare` bytes are free.
    bool fill(qint64 spare);
    // Removes that file.
    bool free();

private:
    QString fillerPath() const;

    QString m_folder;
    bool m_mounted = false;
};
