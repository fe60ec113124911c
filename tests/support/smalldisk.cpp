// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "smalldisk.h"

#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

// Mounts a tmpfs of limited size over a folder, and fills or frees it on request. The constructor
// mounts only once privateMounts() has succeeded, which is tried a single time per process and its
// result kept. The destructor detaches only what was mounted, even while files on it are still
// open.
bool SmallDisk::privateMounts()
{
    // A new namespace can still share mount events with the old one; MS_PRIVATE, applied to the
    // whole tree, cuts that tie.
    static const bool made
        = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}

SmallDisk::SmallDisk(const QString& folder, qint64 bytes)
    : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
{
    if (!privateMounts())
        return;
    QDir().mkpath(m_folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

QString SmallDisk::fillerPath() const
{
    return m_folder + QStringLiteral("filler");
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(m_folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

bool SmallDisk::fill(qint64 spare)
{
    QFile filler(fillerPath());
    if (!filler.open(QIODevice::Append))
        return false;
    const QByteArray block(4096, 'x');
    while (freeBytes() > spare) {
        // Flushing hands each block to the file system, so that freeBytes() sees it on the next
        // round.
        if (filler.write(block) != block.size() || !filler.flush())
            break;
    }
    return freeBytes() <= spare;
}

bool SmallDisk::free()
{
    return QFile::remove(fillerPath());
}
