// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsextensionmanager.h"

#include "hsbrowser.h"
#include "hsbrowsercoverage.h"
#include "hsbrowserpolicy.h"
#include "hsconstants.h"
#include "hsguardprotocol.h"
#include "hsobjectlistmodel.h"
#include "hsproperty.h"
#include "hssystemlayer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// Keeps one model entry per browser and works out from disk paths, policy files and live
// connections whether each browser is present and has the extension. checkInstalled() is the
// single way in: the constructor, a change in the connected extensions and QML all run it. It
// passes each browser to check(), which stores its findings on the browser object, then sums them
// up as strict mode and has the system layer check itself. Nothing here watches the disk, so a
// browser's state is as old as the last run.
HsExtensionManager::HsExtensionManager(QObject* parent)
    : HsExtensionManager(HsBrowserTable::platformBrowsers(), parent)
{ }

HsExtensionManager::HsExtensionManager(const QList<HsBrowserEntry>& browsers, QObject* parent)
    : QObject(parent)
    , m_model(new HsObjectListModel<HsBrowser>(this))
{
    for (const HsBrowserEntry& entry : browsers)
        m_model->append(new HsBrowser(entry.name, entry.kind, entry.pathList, entry.extensionsPathList,
            entry.systemExtensionPaths, entry.policyPaths));
    // Both helpers must exist before the first checkInstalled() below: check() asks the coverage
    // for connected browsers, and checkInstalled() ends by calling the system layer.
    m_coverage = new HsBrowserCoverage(m_model, this);
    m_systemLayer = new HsSystemLayer(HsGuardProtocol::userSocketPath(), this);
    // An extension connected from a browser is there, wherever it was put.
    connect(m_coverage, &HsBrowserCoverage::connectedChanged, this, &HsExtensionManager::checkInstalled);
    checkInstalled();
}

HsObjectListModelBase* HsExtensionManager::browserModel() const
{
    return m_model;
}

void HsExtensionManager::checkInstalled()
{
    // Starts from false on each run, so strict mode ends once no browser is managed any more. The
    // browser is checked before managed() is read, otherwise the flag would lag one run behind.
    bool strict = false;
    for (HsBrowser* browser : *m_model) {
        check(browser);
        strict = strict || browser->managed();
    }
    HsProperty::set(this, m_strictMode, strict, &HsExtensionManager::strictModeChanged);
    m_systemLayer->check();
}

void HsExtensionManager::check(HsBrowser* browser)
{
    const QStringList candidates = browser->pathList();
    // The first existing candidate wins. With none, the first in the list stays as the path, and
    // an empty list gives an empty string, which then counts as not installed.
    QString path = candidates.value(0);
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    browser->set_path(path);
    // Stricter than the search above: a candidate that is a folder ends the search but does not
    // count as an installed browser.
    browser->set_installed(QFileInfo(path).isFile());

    const QStringList system = browser->systemExtensionPaths();
    // Must be set before the managed state below, which for Firefox reads systemInstalled() back.
    // An empty list gives false.
    browser->set_systemInstalled(
        std::any_of(system.begin(), system.end(), [](const QString& path) { return QFileInfo::exists(path); }));
    const bool firefox = browser->isFirefox();
    const bool inProfile = firefox ? hasFirefoxExtension(browser->extensionsPathList())
                                   : hasChromiumExtension(browser->extensionsPathList());
    // Chromium's policy fetches the extension itself; Firefox's only locks a copy that is there.
    browser->set_managed(firefox
            ? HsBrowserPolicy::firefoxForces(browser->policyPaths(), HsConstants::firefoxExtensionId)
                && (inProfile || browser->systemInstalled())
            : HsBrowserPolicy::chromiumForces(browser->policyPaths(), HsConstants::chromiumExtensionId));
    browser->set_privateWindowsOff(!firefox && HsBrowserPolicy::chromiumDisablesIncognito(browser->policyPaths()));
    browser->set_runsInPrivateWindows(firefox && browser->managed()
        && HsBrowserPolicy::firefoxAllowsPrivateBrowsing(browser->policyPaths(), HsConstants::firefoxExtensionId));
    // Connections are matched by browser name, so the names in the coverage and in the model have
    // to be identical.
    const bool connected = m_coverage->connected().contains(browser->name());
    browser->set_extensionInstalled(inProfile || browser->systemInstalled() || browser->managed() || connected);
}

bool HsExtensionManager::hasChromiumExtension(const QStringList& extensionFolders)
{
    for (const QString& folder : extensionFolders) {
        // The id is appended without a separator, so each folder has to end in a slash.
        if (QFileInfo(folder + HsConstants::chromiumExtensionId).isDir())
            return true;
    }
    return false;
}

bool HsExtensionManager::hasFirefoxExtension(const QStringList& profileFolders)
{
    // One profiles folder per way of installing Firefox (a package, a Snap, a Flatpak).
    for (const QString& profiles : profileFolders) {
        // A missing profiles folder just gives an empty list. The pattern accepts names such as
        // "abc.default" and "abc.default-release"; a profile whose name lacks ".default" is not
        // looked at.
        const QStringList names = QDir(profiles).entryList(
            { QStringLiteral("*.default*") }, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& name : names) {
            if (QFileInfo(profiles + name + QStringLiteral("/extensions/") + HsConstants::firefoxExtensionFile)
                    .isFile())
                return true;
        }
    }
    return false;
}
