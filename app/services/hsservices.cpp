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
#include "hsscheduleeditor.h"
#include "hsserverkeeper.h"
#include "hssitelistmodel.h"
#include "hssoundcontrol.h"
#include "hsstatistics.h"
#include "hssystemlayer.h"

#include <QJsonObject>
#include <QQmlEngine>

HsServices::HsServices(const Setup& setup, QObject* parent)
    : QObject(parent)
    , m_config(HsConfig::instance())
{
    m_serverLink = new HsServerLink(this, setup.serverUrl);
    // Made before the others that follow the link: today's list is up to date when they hear of
    // a new end time.
    m_scheduleEditor = new HsScheduleEditor(m_serverLink, this);
    m_pomodoroManager = new HsPomodoroManager(m_config, this);
    m_extensionManager = setup.browsers ? new HsExtensionManager(*setup.browsers, this) : new HsExtensionManager(this);
    m_serverKeeper = new HsServerKeeper(m_serverLink, setup.serverPath, this);
    m_programUpdate = new HsProgramUpdate(setup.followProgramFile, this);
    m_statistics = new HsStatistics(m_config, m_serverLink, this);
    m_siteListModel = new HsSiteListModel(m_serverLink, this);

    connect(m_serverLink, &HsServerLink::unblockTimeChanged, this, &HsServices::onUnblockTimeChanged);
    connect(m_serverLink, &HsServerLink::appModeChanged, m_pomodoroManager, &HsPomodoroManager::onAppModeChanged);
    connect(m_pomodoroManager, &HsPomodoroManager::pomodoroStarted, this, &HsServices::onPomodoroStarted);
    watchCoverage();
}

HsServices::~HsServices() = default;

// The registration of the QML module CorvantisHushwell (hsqmltypes.h), generated with the
// module. Referred to here, so that the linker keeps it in every program that has services.
void qml_register_types_CorvantisHushwell();

namespace {
const char publishedProperty[] = "hsServices";
}

void HsServices::registerTypes()
{
    volatile auto registration = &qml_register_types_CorvantisHushwell;
    Q_UNUSED(registration)
    qRegisterMetaType<HsAppModeClass::Enum>("HsAppModeClass::Enum");
}

void HsServices::publish(QQmlEngine* engine) const
{
    registerTypes();

    // Made with the services, not when a scene first plays a sound.
    HsSoundControl::instance();
    engine->setProperty(publishedProperty, QVariant::fromValue(const_cast<HsServices*>(this)));
    connect(m_config, &HsConfig::translated, engine, &QQmlEngine::retranslate, Qt::UniqueConnection);
}

const HsServices* HsServices::publishedTo(const QQmlEngine* engine)
{
    return engine ? qobject_cast<const HsServices*>(engine->property(publishedProperty).value<QObject*>()) : nullptr;
}

void HsServices::watchCoverage()
{
    // The coverage follows the server's word on extensions, and matters while a block runs that
    // the server link can see.
    HsBrowserCoverage* coverage = m_extensionManager->coverage();
    connect(m_serverLink, &HsServerLink::extensionBrowsersChanged, coverage, &HsBrowserCoverage::setExtensionBrowsers);
    const auto follow
        = [this, coverage] { coverage->setBlocking(m_serverLink->connected() && m_serverLink->unblockTime() > 0); };
    connect(m_serverLink, &HsServerLink::unblockTimeChanged, coverage, follow);
    connect(m_serverLink, &HsServerLink::connectedChanged, coverage, follow);
    coverage->setExtensionBrowsers(m_serverLink->extensionBrowsers());
    follow();
    // The system layer blocks a block list's sites in every browser, a white list in none.
    HsSystemLayer* layer = m_extensionManager->systemLayer();
    const auto covered = [this, coverage, layer] {
        const bool white = m_serverLink->blockList().toObject().value(QLatin1String("isWhite")).toBool();
        coverage->setSystemLayer(layer->on() && !white);
    };
    connect(layer, &HsSystemLayer::onChanged, coverage, covered);
    connect(m_serverLink, &HsServerLink::blockListChanged, coverage, covered);
    covered();
}

void HsServices::onUnblockTimeChanged(qint64 unblockTime)
{
    if (unblockTime == 0 && m_serverLink->appMode() == HsAppModeClass::Pomodoro)
        m_pomodoroManager->start(false);
}

void HsServices::onPomodoroStarted(int pomodoroDuration)
{
    m_serverLink->sendBlock(HsClock::current().utcSecs() + qint64(pomodoroDuration) * 60);
}
