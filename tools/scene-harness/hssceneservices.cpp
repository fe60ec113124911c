#include "hssceneservices.h"

#include "hsclientmanager.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hssceneclock.h"
#include "hsscenecontext.h"
#include "hsserverkeeper.h"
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
    m_serverKeeper = new HsServerKeeper(m_clientManager, QString(), this);
}

// QObject deletes children in the order they were added, which would take the server first. The
// explicit delete also removes the manager from the child list, so it is not deleted twice.
HsSceneServices::~HsSceneServices()
{
    // The link goes before the server it talks to.
    delete m_clientManager;
}

void HsSceneServices::publish(QQmlEngine* engine)
{
    HsSceneContext::publish(engine, m_clientManager, m_pomodoroManager, m_extensionManager, m_serverKeeper);
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("sceneServer"), m_server);
    context->setContextProperty(QStringLiteral("sceneClock"), m_clock);
}

bool HsSceneServices::waitUntilConnected(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // The link comes up through events, so they must be processed here; sleeping alone would never
    // see it connect.
    while (!m_clientManager->connected() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return m_clientManager->connected();
}
