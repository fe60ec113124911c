/*
 * Holds one browser's data and starts that browser on its store page. The setters share one
 * pattern: an equal value returns false with no signal, while a new value is stored first and
 * announced afterwards, so a directly connected slot that calls the getter already sees it. The
 * constructor leaves m_path empty and both flags false, so set_path must run before
 * openExtensionLink has a program to start.
 */
#include "hsbrowser.h"

#include <QDebug>
#include <QProcess>

HsBrowser::HsBrowser(const QString& name, const QStringList& pathList, const QStringList& extensionsPathList,
    const QString& storeUrl, QObject* parent)
    : QObject(parent)
    , m_name(name)
    , m_pathList(pathList)
    , m_extensionsPathList(extensionsPathList)
    , m_storeUrl(storeUrl)
{ }

// The browser is started detached, so it outlives this program. A successful start says nothing
// about whether the page opened.
void HsBrowser::openExtensionLink()
{
    // A browser that is not installed simply fails to start.
    if (!QProcess::startDetached(m_path, { m_storeUrl }))
        qDebug() << "Could not start" << m_path;
}

bool HsBrowser::set_name(const QString& name)
{
    if (m_name == name)
        return false;
    m_name = name;
    emit nameChanged(m_name);
    return true;
}

bool HsBrowser::set_path(const QString& path)
{
    if (m_path == path)
        return false;
    m_path = path;
    emit pathChanged(m_path);
    return true;
}

bool HsBrowser::set_pathList(const QStringList& pathList)
{
    if (m_pathList == pathList)
        return false;
    m_pathList = pathList;
    emit pathListChanged(m_pathList);
    return true;
}

bool HsBrowser::set_extensionsPathList(const QStringList& extensionsPathList)
{
    if (m_extensionsPathList == extensionsPathList)
        return false;
    m_extensionsPathList = extensionsPathList;
    emit extensionsPathListChanged(m_extensionsPathList);
    return true;
}

bool HsBrowser::set_installed(bool installed)
{
    if (m_installed == installed)
        return false;
    m_installed = installed;
    emit installedChanged(m_installed);
    return true;
}

bool HsBrowser::set_extensionInstalled(bool extensionInstalled)
{
    if (m_extensionInstalled == extensionInstalled)
        return false;
    m_extensionInstalled = extensionInstalled;
    emit extensionInstalledChanged(m_extensionInstalled);
    return true;
}
