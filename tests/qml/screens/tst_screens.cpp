// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationclock.h"
#include "hssceneservices.h"
#include "hsserverlink.h"
#include "hsservices.h"
#include "timerseam.h"

#include <QApplication>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// The screens with the real services, wired to one another as at start-up, behind their context
// properties: the server link talks to a stand-in server ("sceneServer") and the clock stands
// still at Wednesday 2026-03-04 10:15 UTC ("sceneClock"), so that each test says what the server
// sends and when it is. The clock of the scenes' animations and timers ("animationClock") lets a
// test skip the seconds a countdown waits.
class ScreensSetup : public QObject {
    Q_OBJECT

public:
    // A widgets application, as the program has: the tray icon and its menu need one. Qt Quick
    // Test makes its own application object only when there is none yet.
    ScreensSetup()
        : m_application(new QApplication(s_argc, s_argv))
    { }
    ~ScreensSetup() override { delete m_application; }

public slots:
    // One set of services for all test files, each of which has an engine of its own.
    void applicationAvailable()
    {
        m_animationClock = new AnimationClock(this);
        m_services = new HsSceneServices;
        // The stand-in server stops and starts again; how soon the link retries is its own test's.
        shortenTimer(m_services->services()->serverLink(), QStringLiteral("reconnectTimer"), 10);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_services->publish(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("animationClock"), m_animationClock);
    }
    // Before the application object goes.
    void cleanupTestCase()
    {
        delete m_services;
        m_services = nullptr;
    }

private:
    static inline int s_argc = 1;
    static inline char s_name[] = "tst_screens";
    static inline char* s_argv[] = { s_name, nullptr };
    QApplication* m_application;
    AnimationClock* m_animationClock = nullptr;
    HsSceneServices* m_services = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_screens, ScreensSetup)

#include "tst_screens.moc"
