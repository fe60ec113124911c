// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationclock.h"
#include "hsconfig.h"
#include "hsserver.h"
#include "hsservices.h"
#include "localserver.h"
#include "settingsharness.h"
#include "timerseam.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <cstdlib>

// The settings pages with the real services, wired to one another as at start-up: the server link
// talks to the server (its own logic, in this process on a free port, started once for the whole
// run in a throw-away folder) and the browser detector looks at a fake tree of browsers. Each
// test file gets an engine of its own; the objects are shared, so the files put the rules back as
// they found them.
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
        HsConfig::instance()->set_nightMode(0);
        // No server program: the test's server is its own.
        m_services = new HsServices({ QUrl(m_server->url()), QString(), m_harness->browsers() }, this);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_services->publish(engine);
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
    HsServices* m_services = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_settings, SettingsSetup)

#include "tst_settings.moc"
