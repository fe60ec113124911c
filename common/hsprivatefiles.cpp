// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsprivatefiles.h"

#include "hsconstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool HsPrivateFiles::makeFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QFileInfo info(absolute);
    if (info.isDir())
        return true;
    const QString parent = info.path();
    if (parent != absolute && !makeFolder(parent))
        return false;
    // Another process may have made it meanwhile.
    return QDir().mkdir(absolute, folderMode) || QFileInfo(absolute).isDir();
}

bool HsPrivateFiles::makePrivate(const QString& path)
{
    QFile file(path);
    return file.permissions() == fileMode || file.setPermissions(fileMode);
}

bool HsPrivateFiles::isOwnPrivateFolder(const QString& path)
{
    struct stat info { };
    // lstat: a link to somebody's folder is not this user's folder.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) == 0)
        return true;
    // Ours, only too open (an older version, a umask): closed again.
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

QString HsPrivateFiles::ownTemporaryFolder(const QString& temporaryFolder)
{
    const QString base = temporaryFolder + QStringLiteral("/hushwell-") + QString::number(::geteuid());
    // Somebody else may have taken the name first; the next free or own name is used, the same
    // one for every program of this user, since each tries them in the same order.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = attempt == 0 ? base : base + QLatin1Char('.') + QString::number(attempt);
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) != 0 && errno != EEXIST)
            continue;
        if (isOwnPrivateFolder(candidate))
            return candidate;
    }
    return QString();
}

QString HsPrivateFiles::lockFolder()
{
    // Looked up once: Qt warns each time it has to fall back.
    static const QString folder = [] {
        // Qt takes XDG_RUNTIME_DIR only when it is this user's alone.
        if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            if (!runtime.isEmpty())
                return runtime;
        }
        // The shared temporary folder only through a folder of this user's own, so that no other
        // user's file of the same name can stand in for a lock.
        const QString own = ownTemporaryFolder(QDir::tempPath());
        return own.isEmpty() ? QDir::tempPath() : own;
    }();
    return folder;
}

QString HsPrivateFiles::serverLockFile()
{
    return lockFolder() + QLatin1Char('/') + HsConstants::applicationName + QStringLiteral("Server");
}

QString HsPrivateFiles::guiLockFile()
{
    return lockFolder() + QLatin1Char('/') + HsConstants::applicationName + QStringLiteral(".lock");
}
