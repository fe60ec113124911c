#include "hsinitmanager.h"

#include "hsappmodeclass.h"
#include "hsautostart.h"
#include "hsbrowsercoverage.h"
#include "hsclientmanager.h"
#include "hsclock.h"
#include "hsconfig.h"
#include "hsconstants.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hsprivatefiles.h"
#include "hsscenecontext.h"
#include "hsserverkeeper.h"
#include "hsutils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <cstdlib>

HsInitManager::HsInitManager(QObject* parent)
    : HsInitManager(parent, HsClientManager::defaultServerUrl())
{ }

HsInitManager::HsInitManager(QObject* parent, const QUrl& serverUrl)
    : QObject(parent)
    , m_lock(HsPrivateFiles::guiLockFile())
{
    m_clientManager = new HsClientManager(this, serverUrl);
    // The first user of the settings: they are read and the language is applied here.
    m_pomodoroManager = new HsPomodoroManager(this);
    m_extensionManager = new HsExtensionManager(this);

    QCoreApplication::setOrganizationName(HsConstants::organisationName);
    QCoreApplication::setOrganizationDomain(HsConstants::organisationDomain);
    QCoreApplication::setApplicationName(HsConstants::applicationName);

    registerServer();
    followGuiAutostart();
    m_serverKeeper = new HsServerKeeper(m_clientManager, serverExecutablePath(), this);

    HsUtils::instance();
    QCoreApplication::setApplicationVersion(HsConfig::instance()->appVersion());

    takeInstanceLock();
}

HsInitManager::~HsInitManager() = default;

QString HsInitManager::serverAutostartName()
{
    return QCoreApplication::applicationName() + QStringLiteral("-server");
}

QString HsInitManager::serverExecutablePath()
{
    QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + serverAutostartName().toLower();
#ifdef Q_OS_WIN
    path += QStringLiteral(".exe");
#endif
    return QDir::toNativeSeparators(path);
}

void HsInitManager::registerServer()
{
    // Once the entry names this server the session starts it at log-in. An entry that names
    // another copy (a build tree, an earlier install elsewhere) would start a program that may
    // be gone, so it is pointed at this one like a missing entry. Whether the server runs now
    // is the keeper's business, on the first run and on every other.
    const std::unique_ptr<HsAutostart> entry = HsAutostart::create(serverAutostartName(), true);
    const QString path = serverExecutablePath();
    if (entry->exists() && entry->executablePath() == path)
        return;
    if (!entry->write(path))
        qDebug() << "Could not register the server for autostart";
}

void HsInitManager::followGuiAutostart()
{
    // Whether the GUI starts at log-in is the settings' choice; an entry that is there names
    // this copy of the GUI.
    const std::unique_ptr<HsAutostart> entry = HsAutostart::create(HsConstants::applicationName);
    const QString path = QCoreApplication::applicationFilePath();
    if (entry->exists() && entry->executablePath() != path && !entry->write(path))
        qDebug() << "Could not update the autostart entry of" << path;
}

void HsInitManager::takeInstanceLock()
{
    // A lock left by a process that no longer runs is stale and taken over by tryLock.
    if (m_lock.tryLock(100))
        return;
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(tr("Application already running.\nYou can run only one instance of application."));
    box.exec();
    std::exit(1);
}

void HsInitManager::initEngine(QQmlApplicationEngine* engine)
{
    engine->load(QUrl(QStringLiteral("qrc:/qml/windowsTempItem.qml")));
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    HsSceneContext::publish(engine, m_clientManager, m_pomodoroManager, m_extensionManager, m_serverKeeper);

    connect(m_clientManager, &HsClientManager::unblockTimeChanged, this, &HsInitManager::onUnblockTimeChanged);
    connect(m_clientManager, &HsClientManager::appModeChanged, m_pomodoroManager, &HsPomodoroManager::onAppModeChanged);
    connect(m_pomodoroManager, &HsPomodoroManager::pomodoroStarted, this, &HsInitManager::onPomodoroStarted);
    watchCoverage();
}

void HsInitManager::watchCoverage()
{
    // The coverage follows the server's word on extensions, and matters while a block runs that
    // the server link can see.
    HsBrowserCoverage* coverage = m_extensionManager->coverage();
    connect(m_clientManager, &HsClientManager::extensionBrowsersChanged, coverage,
        &HsBrowserCoverage::setExtensionBrowsers);
    const auto follow = [this, coverage] {
        coverage->setBlocking(m_clientManager->connected() && m_clientManager->unblockTime() > 0);
    };
    connect(m_clientManager, &HsClientManager::unblockTimeChanged, coverage, follow);
    connect(m_clientManager, &HsClientManager::connectedChanged, coverage, follow);
    coverage->setExtensionBrowsers(m_clientManager->extensionBrowsers());
    follow();
}

void HsInitManager::onUnblockTimeChanged(qint64 unblockTime)
{
    if (unblockTime == 0 && m_clientManager->appMode() == HsAppModeClass::Pomodoro)
        m_pomodoroManager->start(false);
}

void HsInitManager::onPomodoroStarted(int pomodoroDuration)
{
    m_clientManager->sendBlock(HsClock::current().utcSecs() + qint64(pomodoroDuration) * 60);
}
