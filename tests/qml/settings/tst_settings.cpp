#include "hsclientmanager.h"
#include "hsconfig.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hsutils.h"
#include "serverprocess.h"
#include "settingsharness.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <cstdlib>

// The settings pages with the real context objects: a server link to the real server (started
// once for the whole run in a throw-away home), the pomodoro timer and a browser detector over
// a fake tree of browsers. Each test file gets an engine of its own; the objects are shared, so
// the files put the rules back as they found them.
class SettingsSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_server = new ServerProcess(this);
        if (!m_server->start()) {
            qCritical("The server did not start: %s", qPrintable(m_server->output()));
            std::exit(1);
        }
        m_harness = new SettingsHarness(m_server, this);
        // The tests read English texts in the light theme, whatever an earlier run left.
        HsConfig::instance()->set_localeIndex(0);
        HsConfig::instance()->set_darkMode(0);
        m_clientManager = new HsClientManager(this);
        m_pomodoroManager = new HsPomodoroManager(this);
        m_extensionManager = new HsExtensionManager(m_harness->browsers(), this);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("utils"), HsUtils::instance());
        context->setContextProperty(QStringLiteral("config"), HsConfig::instance());
        context->setContextProperty(QStringLiteral("clientManager"), m_clientManager);
        context->setContextProperty(QStringLiteral("pomodoroManager"), m_pomodoroManager);
        context->setContextProperty(QStringLiteral("extensionManager"), m_extensionManager);
        context->setContextProperty(QStringLiteral("harness"), m_harness);
        // As at start-up: a language switch re-evaluates the translated texts.
        connect(HsConfig::instance(), &HsConfig::translated, engine, &QQmlEngine::retranslate);
    }

    void cleanupTestCase()
    {
        m_harness->closeExtensions();
        m_server->stop();
    }

private:
    ServerProcess* m_server = nullptr;
    SettingsHarness* m_harness = nullptr;
    HsClientManager* m_clientManager = nullptr;
    HsPomodoroManager* m_pomodoroManager = nullptr;
    HsExtensionManager* m_extensionManager = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_settings, SettingsSetup)

#include "tst_settings.moc"
