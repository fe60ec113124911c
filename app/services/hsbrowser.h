// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsbrowserkind.h"

#include <QObject>
#include <QString>
#include <QStringList>

// One desktop browser: where it may be installed, where its profile keeps extensions, where a
// package puts the extension for every profile and where the system's policies lie, and what
// the last check found of it and of the program's extension.
class HsBrowser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE set_name NOTIFY nameChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(QStringList pathList READ pathList WRITE set_pathList NOTIFY pathListChanged)
    Q_PROPERTY(QStringList extensionsPathList READ extensionsPathList WRITE set_extensionsPathList NOTIFY
            extensionsPathListChanged)
    Q_PROPERTY(bool installed READ installed WRITE set_installed NOTIFY installedChanged)
    Q_PROPERTY(
        bool extensionInstalled READ extensionInstalled WRITE set_extensionInstalled NOTIFY extensionInstalledChanged)
    // The extension is there for every profile, put there by a package.
    Q_PROPERTY(bool systemInstalled READ systemInstalled WRITE set_systemInstalled NOTIFY systemInstalledChanged)
    // The system's policy installs the extension by force: the browser's user cannot switch it off.
    Q_PROPERTY(bool managed READ managed WRITE set_managed NOTIFY managedChanged)
    // The system's policy switches the browser's private (Incognito) windows off.
    Q_PROPERTY(
        bool privateWindowsOff READ privateWindowsOff WRITE set_privateWindowsOff NOTIFY privateWindowsOffChanged)
    // The system's policy runs the extension in private windows too.
    Q_PROPERTY(bool runsInPrivateWindows READ runsInPrivateWindows WRITE set_runsInPrivateWindows NOTIFY
            runsInPrivateWindowsChanged)
    Q_PROPERTY(bool firefox READ isFirefox CONSTANT)

public:
    HsBrowser(const QString& name, HsBrowserKind kind, const QStringList& pathList,
        const QStringList& extensionsPathList, const QStringList& systemExtensionPaths = {},
        const QStringList& policyPaths = {}, QObject* parent = nullptr);

    QString name() const { return m_name; }
    HsBrowserKind kind() const { return m_kind; }
    QString path() const { return m_path; }
    QStringList pathList() const { return m_pathList; }
    QStringList extensionsPathList() const { return m_extensionsPathList; }
    bool installed() const { return m_installed; }
    bool extensionInstalled() const { return m_extensionInstalled; }
    bool systemInstalled() const { return m_systemInstalled; }
    bool managed() const { return m_managed; }
    bool privateWindowsOff() const { return m_privateWindowsOff; }
    bool runsInPrivateWindows() const { return m_runsInPrivateWindows; }
    QStringList systemExtensionPaths() const { return m_systemExtensionPaths; }
    QStringList policyPaths() const { return m_policyPaths; }
    bool isFirefox() const { return m_kind == HsBrowserKind::Firefox; }

    // Opens, in this very browser, a page on the extension there: how to install it, how to
    // remove it, or that the package installed it (and that strict mode manages it).
    Q_INVOKABLE void openExtensionLink();

public slots:
    bool set_name(const QString& name);
    bool set_path(const QString& path);
    bool set_pathList(const QStringList& pathList);
    bool set_extensionsPathList(const QStringList& extensionsPathList);
    bool set_installed(bool installed);
    bool set_extensionInstalled(bool extensionInstalled);
    bool set_systemInstalled(bool systemInstalled);
    bool set_managed(bool managed);
    bool set_privateWindowsOff(bool privateWindowsOff);
    bool set_runsInPrivateWindows(bool runsInPrivateWindows);

signals:
    void nameChanged(QString name);
    void pathChanged(QString path);
    void pathListChanged(QStringList pathList);
    void extensionsPathListChanged(QStringList extensionsPathList);
    void installedChanged(bool installed);
    void extensionInstalledChanged(bool extensionInstalled);
    void systemInstalledChanged(bool systemInstalled);
    void managedChanged(bool managed);
    void privateWindowsOffChanged(bool privateWindowsOff);
    void runsInPrivateWindowsChanged(bool runsInPrivateWindows);

private:
    QString m_name;
    HsBrowserKind m_kind;
    QString m_path;
    QStringList m_pathList;
    QStringList m_extensionsPathList;
    bool m_installed = false;
    bool m_extensionInstalled = false;
    bool m_systemInstalled = false;
    bool m_managed = false;
    bool m_privateWindowsOff = false;
    bool m_runsInPrivateWindows = false;
    QStringList m_systemExtensionPaths;
    QStringList m_policyPaths;
};
