#include "hsprivatefiles.h"

#include "hsconstants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

QString HsPrivateFiles::lockFolder()
{
    // Looked up once: Qt warns each time it has to fall back.
    static const QString folder = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? QDir::tempPath() : runtime;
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
