// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsbrowserkind.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where each supported browser lives on one platform: data only, the rules that use it are
// HsExtensionManager's. Base folders are parameters so that a test can lay out a fake tree.
struct HsBrowserEntry {
    // The name the extension page shows.
    QString name;
    HsBrowserKind kind;
    QStringList pathList;
    QStringList extensionsPathList;
    // Where a package puts the extension for every profile (the folder Debian's Chromium loads
    // at each start, Firefox's system-wide package): any one found counts.
    QStringList systemExtensionPaths = {};
    // Chromium family: the managed-policy folders; Firefox: the policies files it reads, of
    // which the first one found is in force.
    QStringList policyPaths = {};
};

namespace HsBrowserTable {

// `root` is prefixed to the system's absolute paths (empty: the real file system), `home` is
// the user's home folder, `config` and `data` the XDG config and data folders (~/.config and
// ~/.local/share by default). Each browser is looked for as a system package, a Snap and a
// Flatpak, where it is published so.
QList<HsBrowserEntry> linuxBrowsers(
    const QString& root, const QString& home, const QString& config, const QString& data);
// `localAppData` is the user's local application-data folder (…/AppData/Local); the roaming
// folder and the drive are derived from it.
QList<HsBrowserEntry> windowsBrowsers(const QString& localAppData);
// The table of the platform the program was built for, with the real base folders.
QList<HsBrowserEntry> platformBrowsers();

} // namespace HsBrowserTable
