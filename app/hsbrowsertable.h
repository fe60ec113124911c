#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where each supported browser lives on one platform: data only, the rules that use it are
// HsExtensionManager's. Base folders are parameters so that a test can lay out a fake tree.
struct HsBrowserEntry {
    QString name;
    QStringList pathList;
    QStringList extensionsPathList;
    QString storeUrl;
};

namespace HsBrowserTable {

// `root` is prefixed to the executables' absolute paths (empty: the real file system), `home` is
// the user's home folder, `config` the XDG config folder (~/.config by default).
QList<HsBrowserEntry> linuxBrowsers(const QString& root, const QString& home, const QString& config);
// `localAppData` is the user's local application-data folder (…/AppData/Local); the roaming
// folder and the drive are derived from it.
QList<HsBrowserEntry> windowsBrowsers(const QString& localAppData);
// The table of the platform the program was built for, with the real base folders.
QList<HsBrowserEntry> platformBrowsers();

} // namespace HsBrowserTable
