// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowser.h"

#include "hsinstallguide.h"
#include "hsproperty.h"

#include <QDebug>
#include <QProcess>
#include <QUrl>

// Holds the places to look for one browser, given at construction, and the findings, which start
// out empty or false and arrive through the setters. Each setter passes its field, the new value
// and the matching change signal to HsProperty::set and returns the result, so a direct write to a
// field would leave bindings without their signal. The kind, the system extension paths and the
// policy paths have no setter, which is why the firefox property can be CONSTANT.
HsBrowser::HsBrowser(const QString& name, HsBrowserKind kind, const QStringList& pathList,
    const QStringList& extensionsPathList, const QStringList& systemExtensionPaths, const QStringList& policyPaths,
    QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_kind(kind)
    , m_pathList(pathList)
    , m_extensionsPathList(extensionsPathList)
    , m_systemExtensionPaths(systemExtensionPaths)
    , m_policyPaths(policyPaths)
{ }

// Starts m_path, which the constructor leaves empty, so set_path has to come first. The arguments
// go as a list, without a shell, so spaces in the path need no quoting.
void HsBrowser::openExtensionLink()
{
    // No store lists the extension: the page is ours, written in the GUI's language.
    const QString page = HsInstallGuide::write(*this, HsInstallGuide::extensionFolder(), HsInstallGuide::pageFolder());
    if (page.isEmpty())
        return;
    // A browser that is not installed simply fails to start.
    if (!QProcess::startDetached(m_path, { QUrl::fromLocalFile(page).toString() }))
        qDebug() << "Could not start" << m_path;
}

bool HsBrowser::set_name(const QString& name)
{
    return HsProperty::set(this, m_name, name, &HsBrowser::nameChanged);
}

bool HsBrowser::set_path(const QString& path)
{
    return HsProperty::set(this, m_path, path, &HsBrowser::pathChanged);
}

// Replaces the whole list and does not itself touch m_path or m_installed.
bool HsBrowser::set_pathList(const QStringList& pathList)
{
    return HsProperty::set(this, m_pathList, pathList, &HsBrowser::pathListChanged);
}

bool HsBrowser::set_extensionsPathList(const QStringList& extensionsPathList)
{
    return HsProperty::set(this, m_extensionsPathList, extensionsPathList, &HsBrowser::extensionsPathListChanged);
}

bool HsBrowser::set_installed(bool installed)
{
    return HsProperty::set(this, m_installed, installed, &HsBrowser::installedChanged);
}

bool HsBrowser::set_extensionInstalled(bool extensionInstalled)
{
    return HsProperty::set(this, m_extensionInstalled, extensionInstalled, &HsBrowser::extensionInstalledChanged);
}

// No setter derives one flag from another: whoever checks the browser sets each of them, also back
// to false.
bool HsBrowser::set_systemInstalled(bool systemInstalled)
{
    return HsProperty::set(this, m_systemInstalled, systemInstalled, &HsBrowser::systemInstalledChanged);
}

bool HsBrowser::set_managed(bool managed)
{
    return HsProperty::set(this, m_managed, managed, &HsBrowser::managedChanged);
}

bool HsBrowser::set_privateWindowsOff(bool privateWindowsOff)
{
    return HsProperty::set(this, m_privateWindowsOff, privateWindowsOff, &HsBrowser::privateWindowsOffChanged);
}

bool HsBrowser::set_runsInPrivateWindows(bool runsInPrivateWindows)
{
    return HsProperty::set(this, m_runsInPrivateWindows, runsInPrivateWindows, &HsBrowser::runsInPrivateWindowsChanged);
}
