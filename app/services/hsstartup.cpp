// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsstartup.h"

#include "hsautostart.h"
#include "hsconfig.h"
#include "hsconstants.h"
#include "hsprivatefiles.h"
#include "hsprogramfile.h"
#include "hsprogramupdate.h"
#include "hsserverlink.h"
#include "hsservices.h"
#include "hsutils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <cstdlib>

HsStartup::HsStartup(QObject* parent)
    : HsStartup(parent, HsServerLink::defaultServerUrl())
{ }

HsStartup::HsStartup(QObject* parent, const QUrl& serverUrl)
    : QObject(parent)
    , m_lock(HsPrivateFiles::guiLockFile())
{
    // The names come first: the server program's path is made from them.
    QCoreApplication::setOrganizationName(HsConstants::organisationName);
    QCoreApplication::setOrganizationDomain(HsConstants::organisationDomain);
    QCoreApplication::setApplicationName(HsConstants::applicationName);

    registerServer();
    followGuiAutostart();
    // Reads the settings and applies the language, so that the warning below is translated.
    QCoreApplication::setApplicationVersion(HsConfig::instance()->appVersion());
    // Before the services: a second GUI neither links to the server nor starts one.
    takeInstanceLock();

    m_services = new HsServices({ serverUrl, serverExecutablePath(), std::nullopt, true }, this);
    m_services->programUpdate()->setLock(&m_lock);
    HsUtils::instance();
}

HsStartup::~HsStartup() = default;

QString HsStartup::serverAutostartName()
{
    return QCoreApplication::applicationName() + QStringLiteral("-server");
}

QString HsStartup::serverExecutablePath()
{
    QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + serverAutostartName().toLower();
#ifdef Q_OS_WIN
    path += QStringLiteral(".exe");
#endif
    return QDir::toNativeSeparators(path);
}

void HsStartup::registerServer()
{
    // Once the entry names this server the session starts it at log-in. An entry that names
    // another copy (a build tree, an earlier install elsewhere) would start a program that may
    // be gone, so it is pointed at this one like a missing entry, and so is one an older version
    // wrote. Whether the server runs now is the keeper's business, on the first run and on every
    // other.
    const std::unique_ptr<HsAutostart> entry = HsAutostart::create(serverAutostartName(), true);
    const QString path = serverExecutablePath();
    if (entry->isWrittenFor(path))
        return;
    if (!entry->write(path))
        qDebug() << "Could not register the server for autostart";
}

void HsStartup::followGuiAutostart()
{
    // Whether the GUI starts at log-in is the settings' choice; an entry that is there names
    // this copy of the GUI, as this version writes it.
    const std::unique_ptr<HsAutostart> entry = HsAutostart::create(HsConstants::applicationName);
    const QString path = QCoreApplication::applicationFilePath();
    if (entry->exists() && !entry->isWrittenFor(path) && !entry->write(path))
        qDebug() << "Could not update the autostart entry of" << path;
}

void HsStartup::takeInstanceLock()
{
    // A lock left by a process that no longer runs is stale and taken over by tryLock, and the
    // lock of this process from before it started its upgraded program is taken over too.
    if (HsProgramFile::takeLock(m_lock, 100))
        return;
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(tr("Application already running.\nYou can run only one instance of application."));
    box.exec();
    std::exit(1);
}

void HsStartup::initEngine(QQmlApplicationEngine* engine)
{
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    m_services->publish(engine);
}
