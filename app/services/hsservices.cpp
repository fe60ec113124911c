// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsservices.h"

#include "hsappmodeclass.h"
#include "hsbrowsercoverage.h"
#include "hsclock.h"
#include "hsconfig.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hsprogramupdate.h"
#include "hsserverkeeper.h"
#include "hssitelistmodel.h"
#include "hssoundcontrol.h"
#include "hsstatistics.h"
#include "hssystemlayer.h"
#include "hsutils.h"

#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>

HsServices::HsServices(const Setup& setup, QObject* parent)
    : QObject(parent)
    , m_config(HsConfig::instance())
{
    m_clientManager = new HsClientManager(this, setup.serverUrl);
    m_pomodoroManager = new HsPomodoroManager(m_config, this);
    m_extensionManager = setup.browsers ? new HsExtensionManager(*setup.browsers, this) : new HsExtensionManager(this);
    m_serverKeeper = new HsServerKeeper(m_clientManager, setup.serverPath, this);
    m_programUpdate = new HsProgramUpdate(setup.followProgramFile, this);
    m_statistics = new HsStatistics(m_config, m_clientManager, this);
    m_siteListModel = new HsSiteListModel(m_clientManager, this);

    connect(m_clientManager, &HsClientManager::unblockTimeChanged, this, &HsServices::onUnblockTimeChanged);
    connect(m_clientManager, &HsClientManager::appModeChanged, m_pomodoroManager, &HsPomodoroManager::onAppModeChanged);
    connect(m_pomodoroManager, &HsPomodoroManager::pomodoroStarted, this, &HsServices::onPomodoroStarted);
    watchCoverage();
}

HsServices::~HsServices() = default;

void HsServices::publish(QQmlEngine* engine) const
{
    // A type is registered for the process, and harnesses make many engines.
    static const bool registered = [] {
        qRegisterMetaType<HsAppModeClass::Enum>("HsAppModeClass::Enum");
        qmlRegisterUncreatableMetaObject(HsAppModeClass::staticMetaObject, "CorvantisHushwell", 1, 0, "HsAppMode",
            QStringLiteral("Enums are uncreatable"));
        return true;
    }();
    Q_UNUSED(registered)

    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("utils"), HsUtils::instance());
    context->setContextProperty(QStringLiteral("config"), m_config);
    context->setContextProperty(QStringLiteral("soundControl"), HsSoundControl::instance());
    context->setContextProperty(QStringLiteral("clientManager"), m_clientManager);
    context->setContextProperty(QStringLiteral("pomodoroManager"), m_pomodoroManager);
    context->setContextProperty(QStringLiteral("extensionManager"), m_extensionManager);
    context->setContextProperty(QStringLiteral("serverKeeper"), m_serverKeeper);
    context->setContextProperty(QStringLiteral("programUpdate"), m_programUpdate);
    context->setContextProperty(QStringLiteral("statistics"), m_statistics);
    context->setContextProperty(QStringLiteral("siteListModel"), m_siteListModel);
    connect(m_config, &HsConfig::translated, engine, &QQmlEngine::retranslate, Qt::UniqueConnection);
}

void HsServices::watchCoverage()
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
    // The system layer blocks a block list's sites in every browser, a white list in none.
    HsSystemLayer* layer = m_extensionManager->systemLayer();
    const auto covered = [this, coverage, layer] {
        const bool white = m_clientManager->blockList().toObject().value(QLatin1String("isWhite")).toBool();
        coverage->setSystemLayer(layer->on() && !white);
    };
    connect(layer, &HsSystemLayer::onChanged, coverage, covered);
    connect(m_clientManager, &HsClientManager::blockListChanged, coverage, covered);
    covered();
}

void HsServices::onUnblockTimeChanged(qint64 unblockTime)
{
    if (unblockTime == 0 && m_clientManager->appMode() == HsAppModeClass::Pomodoro)
        m_pomodoroManager->start(false);
}

void HsServices::onPomodoroStarted(int pomodoroDuration)
{
    m_clientManager->sendBlock(HsClock::current().utcSecs() + qint64(pomodoroDuration) * 60);
}
