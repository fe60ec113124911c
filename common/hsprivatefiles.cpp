// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsprivatefiles.h"

#include "hsconstants.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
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

bool HsPrivateFiles::saveWhole(QSaveFile& file, QByteArrayView data, QString* error)
{
    QString reason;
    qint64 done = 0;
    while (reason.isEmpty() && done < data.size()) {
        const qint64 written = file.write(data.data() + done, data.size() - done);
        if (written <= 0)
            reason = file.errorString();
        done += qMax<qint64>(written, 0);
    }
    if (reason.isEmpty() && !file.flush())
        reason = file.errorString();
    // Some file systems find the disk full only when the blocks are allocated.
    if (reason.isEmpty() && ::fsync(file.handle()) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty()) {
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    }
    if (error)
        *error = reason;
    return reason.isEmpty();
}

QString HsPrivateFiles::lockFolder()
{
    // Looked up once: Qt warns each time it has to fall back.
    static const QString folder = [] {
        // Qt takes XDG_RUNTIME_DIR only when it is this user's alone; otherwise it falls back to
        // a name in the shared temporary folder, which is not taken either.
        const QString variable = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!variable.isEmpty()) {
            const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            if (!runtime.isEmpty() && QDir::cleanPath(runtime) == QDir::cleanPath(variable))
                return runtime;
        }
        // Not the shared temporary folder: any name there can be taken first by another user.
        // One folder per machine, since a home may be shared between machines and each runs a
        // server of its own.
        const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
            + HsConstants::organisationName + QLatin1Char('/') + HsConstants::applicationName
            + QStringLiteral("/runtime-") + QSysInfo::machineHostName();
        if (!makeFolder(own) || !isOwnPrivateFolder(own))
            qDebug() << QStringLiteral("No private folder for the locks at %1").arg(own);
        return own;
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

QString HsPrivateFiles::serverLogFile()
{
    return lockFolder() + QLatin1Char('/') + HsConstants::applicationName + QStringLiteral("Server.log");
}
