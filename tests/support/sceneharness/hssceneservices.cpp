// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssceneservices.h"

#include "hssceneclock.h"
#include "hsscenehistory.h"
#include "hsscenesystem.h"
#include "hsserverlink.h"
#include "hsservices.h"
#include "standinserver.h"

#include <QEventLoop>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

HsSceneServices::HsSceneServices(QObject* parent)
    : QObject(parent)
    , m_clock(new HsSceneClock(this))
    , m_history(new HsSceneHistory(this))
    , m_server(new StandInServer(this))
    , m_system(new HsSceneSystem(this))
    , m_services(new HsServices({ m_server->url(), QString(), m_system->browsers() }, this))
{ }

HsSceneServices::~HsSceneServices()
{
    // The link goes before the server it talks to.
    delete m_services;
}

void HsSceneServices::publish(QQmlEngine* engine)
{
    m_services->publish(engine);
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("sceneServer"), m_server);
    context->setContextProperty(QStringLiteral("sceneClock"), m_clock);
    context->setContextProperty(QStringLiteral("sceneSystem"), m_system);
    context->setContextProperty(QStringLiteral("sceneHistory"), m_history);
}

bool HsSceneServices::waitUntilConnected(int timeoutMs) const
{
    const HsServerLink* link = m_services->serverLink();
    // A link that is already up may send no further signal, and the loop would then run until the
    // timeout.
    if (link->connected())
        return true;
    QEventLoop loop;
    connect(link, &HsServerLink::connectedChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked again, because either the signal or the timeout can have ended the loop.
    return link->connected();
}
