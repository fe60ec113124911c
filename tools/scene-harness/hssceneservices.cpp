#include "hssceneservices.h"

#include "hsappmodeclass.h"
#include "hsclientmanager.h"
#include "hsconfig.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hssceneclock.h"
#include "hssoundcontrol.h"
#include "hsutils.h"
#include "standinserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>

HsSceneServices::HsSceneServices(QObject* parent)
    : QObject(parent)
    , m_clock(new HsSceneClock(this))
    , m_server(new StandInServer(this))
{
    m_clientManager = new HsClientManager(this, m_server->url());
    m_pomodoroManager = new HsPomodoroManager(this);
    m_extensionManager = new HsExtensionManager(this);

    static const bool registered = [] {
        qmlRegisterUncreatableMetaObject(HsAppModeClass::staticMetaObject, "CorvantisHushwell", 1, 0, "HsAppMode",
            QStringLiteral("Enums are uncreatable"));
        return true;
    }();
    Q_UNUSED(registered)
}

HsSceneServices::~HsSceneServices()
{
    // The link goes before the server it talks to.
    delete m_clientManager;
}

void HsSceneServices::publish(QQmlEngine* engine)
{
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("utils"), HsUtils::instance());
    context->setContextProperty(QStringLiteral("config"), HsConfig::instance());
    context->setContextProperty(QStringLiteral("soundControl"), HsSoundControl::instance());
    context->setContextProperty(QStringLiteral("clientManager"), m_clientManager);
    context->setContextProperty(QStringLiteral("pomodoroManager"), m_pomodoroManager);
    context->setContextProperty(QStringLiteral("extensionManager"), m_extensionManager);
    context->setContextProperty(QStringLiteral("sceneServer"), m_server);
    context->setContextProperty(QStringLiteral("sceneClock"), m_clock);
    connect(HsConfig::instance(), &HsConfig::translated, engine, &QQmlEngine::retranslate, Qt::UniqueConnection);
}

bool HsSceneServices::waitUntilConnected(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_clientManager->connected() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return m_clientManager->connected();
}
