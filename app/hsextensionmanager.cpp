/*
 * Keeps a model of browsers and refreshes it from the file system. Construction turns table
 * entries into HsBrowser objects and runs a first check, and checkInstalled can be called again to
 * pick up later changes. Each check writes its findings through the browser's setters, so an
 * unchanged result emits no signal.
 */
#include "hsextensionmanager.h"

#include "hsbrowser.h"
#include "hsbrowsercoverage.h"
#include "hsconstants.h"
#include "qqmlobjectlistmodel.h"

#include <QDir>
#include <QFileInfo>

HsExtensionManager::HsExtensionManager(QObject* parent)
    : HsExtensionManager(HsBrowserTable::platformBrowsers(), parent)
{ }

HsExtensionManager::HsExtensionManager(const QList<HsBrowserEntry>& browsers, QObject* parent)
    : QObject(parent)
    , m_model(new QQmlObjectListModel<HsBrowser>(this))
{
    // The model is filled before the coverage object receives it, and the first check runs last,
    // when both exist.
    for (const HsBrowserEntry& entry : browsers)
        m_model->append(new HsBrowser(entry.name, entry.pathList, entry.extensionsPathList, entry.storeUrl));
    m_coverage = new HsBrowserCoverage(m_model, this);
    checkInstalled();
}

QQmlObjectListModelBase* HsExtensionManager::browserModel() const
{
    return m_model;
}

void HsExtensionManager::checkInstalled()
{
    for (int i = 0; i < m_model->count(); ++i) {
        if (auto* browser = qobject_cast<HsBrowser*>(m_model->get(i)))
            check(browser);
    }
}

void HsExtensionManager::check(HsBrowser* browser)
{
    const QStringList candidates = browser->pathList();
    // value(0) gives an empty string for an empty list, where at(0) would be out of range. When no
    // candidate exists, the first one remains as the path and the isFile test below reports the
    // browser as not installed.
    QString path = candidates.value(0);
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    browser->set_path(path);
    browser->set_installed(QFileInfo(path).isFile());

    // The table's name decides the search, so renaming that entry would send Firefox through the
    // Chromium rules.
    if (browser->name() == QLatin1String("Firefox"))
        browser->set_extensionInstalled(hasFirefoxExtension(browser->extensionsPathList()));
    else
        browser->set_extensionInstalled(hasChromiumExtension(browser->extensionsPathList()));
}

bool HsExtensionManager::hasChromiumExtension(const QStringList& extensionFolders)
{
    for (const QString& folder : extensionFolders) {
        // The folder must end in a slash, as the id is appended as it is.
        if (QFileInfo(folder + HsConstants::chromiumExtensionId).isDir())
            return true;
    }
    return false;
}

bool HsExtensionManager::hasFirefoxExtension(const QStringList& profileFolders)
{
    // One profiles folder per way of installing Firefox (a package, a Snap, a Flatpak).
    for (const QString& profiles : profileFolders) {
        // Profile folders have a generated prefix, so a pattern finds them: "ab12.default-release"
        // matches. A missing profiles folder yields an empty list and the search moves on.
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
