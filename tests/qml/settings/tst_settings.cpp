#include "animationclock.h"
#include "hsclientmanager.h"
#include "hsconfig.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hsscenecontext.h"
#include "hsserver.h"
#include "hsserverkeeper.h"
#include "localserver.h"
#include "settingsharness.h"
#include "timerseam.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <cstdlib>

// The settings pages with the real context objects: a server link to the server (its own logic,
// in this process on a free port, started once for the whole run in a throw-away folder), the
// pomodoro timer and a browser detector over a fake tree of browsers. Each test file gets an
// engine of its own; the objects are shared, so the files put the rules back as they found them.
// The clock of the scenes' animations and timers ("animationClock") lets the tests skip the
// seconds that toasts, snackbars and polls wait.
class SettingsSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_animationClock = new AnimationClock(this);
        m_server = new LocalServer(this);
        // The pages wait for the rules file and for the server's check; how long a save waits
        // and how often the check runs are the server's tests' to assert.
        if (!m_server->start() || !shortenTimer(m_server->server(), QStringLiteral("saveTimer"), 1)
            || !shortenTimer(m_server->server(), QStringLiteral("checkTimer"), 20)) {
            qCritical("The server did not start: %s", qPrintable(m_server->output()));
            std::exit(1);
        }
        m_harness = new SettingsHarness(m_server, this);
        // The tests read English texts in the light theme, whatever an earlier run left.
        HsConfig::instance()->set_localeIndex(0);
        HsConfig::instance()->set_darkMode(0);
        m_clientManager = new HsClientManager(this, QUrl(m_server->url()));
        m_pomodoroManager = new HsPomodoroManager(this);
        m_extensionManager = new HsExtensionManager(m_harness->browsers(), this);
        // Starts nothing: the test's server is its own.
        m_serverKeeper = new HsServerKeeper(m_clientManager, QString(), this);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // The services as at start-up, with the test's own server link and browsers.
        HsSceneContext::publish(engine, m_clientManager, m_pomodoroManager, m_extensionManager, m_serverKeeper);
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("harness"), m_harness);
        context->setContextProperty(QStringLiteral("animationClock"), m_animationClock);
    }

    void cleanupTestCase()
    {
        m_harness->closeExtensions();
        m_server->stop();
    }

private:
    AnimationClock* m_animationClock = nullptr;
    LocalServer* m_server = nullptr;
    SettingsHarness* m_harness = nullptr;
    HsClientManager* m_clientManager = nullptr;
    HsPomodoroManager* m_pomodoroManager = nullptr;
    HsExtensionManager* m_extensionManager = nullptr;
    HsServerKeeper* m_serverKeeper = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_settings, SettingsSetup)

#include "tst_settings.moc"
