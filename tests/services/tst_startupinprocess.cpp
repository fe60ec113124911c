// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventwait.h"
#include "fakeclock.h"
#include "hsappmodeclass.h"
#include "hsconfig.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hsprogramupdate.h"
#include "hsscheduleeditor.h"
#include "hsserverkeeper.h"
#include "hsserverlink.h"
#include "hsservices.h"
#include "hssitelistmodel.h"
#include "hssoundcontrol.h"
#include "hsstartup.h"
#include "hsstatistics.h"
#include "hsutils.h"
#include "standinserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {
// Stands in for the program's catalogue.
class UpperCaseTranslator : public QTranslator {
public:
    // QCoreApplication::installTranslator() returns false for a translator that reports itself
    // empty, and one with no loaded catalogue does so by default. Without this override the
    // installation check in the language test would fail.
    bool isEmpty() const override { return false; }
    // Context, disambiguation and plural count are ignored, so whatever text is asked for comes
    // back in capitals: "Timer mode" gives "TIMER MODE".
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return QString::fromUtf8(sourceText).toUpper();
    }
};

// Builds one object from QML source held in memory. The result is null when the source does not
// compile or the type cannot be created; otherwise the caller owns it and must drop it before the
// engine goes.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml, QString* error = nullptr)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test.qml")));
    std::unique_ptr<QObject> object(component.create());
    // Read after create(), so that errors raised while creating are included as well as those from
    // compiling. On success the caller's string becomes empty.
    if (error)
        *error = component.errorString();
    return object;
}
} // namespace

// The start-up object in-process, with a stand-in server that records what the GUI's link sends.
class TestStartupInProcess : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot first, then the tests in the order declared, and cleanupTestCase()
    // last. All tests share one start-up object, so those that start the Pomodoro manager reset it
    // before they end.
    void initTestCase();
    void cleanupTestCase();
    void namesTheApplicationAndHoldsTheLock();
    void publishesTheServicesToTheScenes();
    void registersTheModeEnumeration();
    void pomodoroWorkPeriodAsksForABlock();
    void endOfBlockInPomodoroModeStartsTheBreak();
    void modeChangePausesTheBreak();
    void languageChangeRetranslatesTheScenes();

private:
    // The server's list keeps growing across tests. A caller notes its size before acting and
    // passes that here, so a message from an earlier test cannot satisfy a later check.
    QStringList receivedSince(qsizetype index) const { return m_server->received().mid(index); }

    // The null defaults matter when initTestCase() stops at a failed check: cleanupTestCase()
    // still runs, and deleting a null pointer does nothing.
    StandInServer* m_server = nullptr;
    FakeClock* m_clock = nullptr;
    HsStartup* m_startup = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
};

void TestStartupInProcess::initTestCase()
{
    // The server entry names this server, so start-up neither writes it nor starts anything.
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/Hushwell-server.desktop");
    // QFile::open() creates the file but not its folder, which may not exist yet.
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QFile file(entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nExec=" + HsStartup::serverExecutablePath().toUtf8() + "\n");
    // Closing flushes the buffered text to disk, so the entry is complete before the start-up
    // object is built.
    file.close();

    m_server = new StandInServer(this);
    QVERIFY(m_server->isListening());

    m_clock = new FakeClock;
    m_startup = new HsStartup(qApp, m_server->url());
    m_engine = new QQmlApplicationEngine;
    m_startup->initEngine(m_engine);
    // The greeting shows that the link is up. Tests that look for messages at the server depend on
    // that connection, hence the wait of up to ten seconds here.
    QVERIFY(waitUntil([this] { return m_server->received().contains(QStringLiteral("client")); }, 10000));
}

void TestStartupInProcess::cleanupTestCase()
{
    // Reverse order of creation: the engine goes first, as its scenes refer to C++ objects that
    // belong to the start-up object.
    delete m_engine;
    delete m_startup;
    delete m_clock;
    delete m_server;
}

void TestStartupInProcess::namesTheApplicationAndHoldsTheLock()
{
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Corvantis"));
    QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("corvantis.example"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Hushwell"));
    QCOMPARE(QCoreApplication::applicationVersion(), HsConfig::instance()->appVersion());

    // In the user's runtime folder, where no other user can put a file in its way.
    QFile lock(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/Hushwell.lock"));
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // The first line of a Qt lock file is its owner's process id, so a match means this very
    // process holds the lock.
    QCOMPARE(lock.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());

    QCOMPARE(
        HsStartup::serverExecutablePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/hushwell-server"));
}

void TestStartupInProcess::publishesTheServicesToTheScenes()
{
    HsServices* services = m_startup->services();
    QVERIFY(services && services->parent() == m_startup);
    // Direct children only: an object of the right type nested deeper does not count as one of the
    // services.
    auto* serverLink = services->findChild<HsServerLink*>(QString(), Qt::FindDirectChildrenOnly);
    auto* scheduleEditor = services->findChild<HsScheduleEditor*>(QString(), Qt::FindDirectChildrenOnly);
    auto* pomodoroManager = services->findChild<HsPomodoroManager*>(QString(), Qt::FindDirectChildrenOnly);
    auto* extensionManager = services->findChild<HsExtensionManager*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(serverLink && scheduleEditor && pomodoroManager && extensionManager);

    // The scenes see the services as the singletons of CorvantisHushwell, the engine never owning them.
    const std::unique_ptr<QObject> seen = create(*m_engine,
        "import QtQml\nimport CorvantisHushwell\nQtObject {\n"
        "    property QtObject utils: HsUtils\n    property QtObject config: HsConfig\n"
        "    property QtObject soundControl: HsSoundControl\n    property QtObject serverLink: HsServerLink\n"
        "    property QtObject scheduleEditor: HsScheduleEditor\n"
        "    property QtObject pomodoroManager: HsPomodoroManager\n"
        "    property QtObject extensionManager: HsExtensionManager\n"
        "    property QtObject serverKeeper: HsServerKeeper\n    property QtObject programUpdate: HsProgramUpdate\n"
        "    property QtObject statistics: HsStatistics\n    property QtObject siteListModel: HsSiteListModel\n}");
    // One missing or misnamed singleton is enough to make the whole object null.
    QVERIFY(seen);
    const QList<std::pair<const char*, QObject*>> expected = { { "utils", HsUtils::instance() },
        { "config", HsConfig::instance() }, { "soundControl", HsSoundControl::instance() },
        { "serverLink", serverLink }, { "scheduleEditor", scheduleEditor }, { "pomodoroManager", pomodoroManager },
        { "extensionManager", extensionManager }, { "serverKeeper", services->serverKeeper() },
        { "programUpdate", services->programUpdate() }, { "statistics", services->statistics() },
        { "siteListModel", services->siteListModel() } };
    for (const auto& [name, object] : expected) {
        // Compares pointers, so a second instance of the right class would fail too.
        QCOMPARE(seen->property(name).value<QObject*>(), object);
        // With JavaScript ownership the engine's garbage collector could delete an object that C++
        // still uses.
        QCOMPARE(QJSEngine::objectOwnership(object), QJSEngine::CppOwnership);
    }
    QCOMPARE(HsServices::publishedTo(m_engine), services);

    QCOMPARE(QQuickWindow::textRenderType(), QQuickWindow::NativeTextRendering);
    // Start-up loads no scene of its own: the main window is the engine's first root object.
    QVERIFY(m_engine->rootObjects().isEmpty());
}

void TestStartupInProcess::registersTheModeEnumeration()
{
    std::unique_ptr<QObject> modes = create(*m_engine,
        "import QtQml\nimport CorvantisHushwell 1.0\n"
        "QtObject { property var modes: [HsAppMode.Manual, HsAppMode.Schedule, HsAppMode.Pomodoro] }");
    QVERIFY(modes);
    // These numbers are what the later tests pass to set_appMode(): 0 for Manual and 2 for
    // Pomodoro.
    QCOMPARE(modes->property("modes").toList(), QVariantList({ 0, 1, 2 }));

    QString error;
    QVERIFY(!create(*m_engine, "import CorvantisHushwell 1.0\nHsAppMode {}", &error));
    QVERIFY2(error.contains(QLatin1String("Enums are uncreatable")), qPrintable(error));

    // Lookup by name finds only registered types, so a valid result shows that the registration
    // has taken place.
    const QMetaType byName = QMetaType::fromName("HsAppModeClass::Enum");
    QVERIFY(byName.isValid());
    QCOMPARE(byName, QMetaType::fromType<HsAppModeClass::Enum>());
}

void TestStartupInProcess::pomodoroWorkPeriodAsksForABlock()
{
    // findChild() searches recursively by default, which is needed here: the manager is a child of
    // the services object, itself a child of the start-up object.
    auto* pomodoroManager = m_startup->findChild<HsPomodoroManager*>();
    const qsizetype before = m_server->received().size();
    pomodoroManager->start();
    // A work period lasts 25 minutes, and the message carries its end in seconds: with the clock
    // at 1000 it is "block-2500".
    const QString expected = QStringLiteral("block-%1").arg(m_clock->utcSecs() + 25 * 60);
    QVERIFY(waitUntil([&] { return receivedSince(before).contains(expected); }));
    pomodoroManager->reset();
}

void TestStartupInProcess::endOfBlockInPomodoroModeStartsTheBreak()
{
    auto* serverLink = m_startup->findChild<HsServerLink*>();
    auto* pomodoroManager = m_startup->findChild<HsPomodoroManager*>();
    pomodoroManager->start();

    // Timer mode: the block's end is not the end of a work period.
    serverLink->set_appMode(0);
    serverLink->set_unblockTime(m_clock->utcSecs() + 60);
    // Going from a future time to 0 is what marks the end of a block. In mode 0 that must leave
    // the break at 0.
    serverLink->set_unblockTime(0);
    QCOMPARE(pomodoroManager->breakTime(), 0);

    // The mode is set before the block ends, because the same two steps now have to start a break.
    serverLink->set_appMode(2);
    serverLink->set_unblockTime(m_clock->utcSecs() + 60);
    serverLink->set_unblockTime(0);
    // Checked without waiting, so the break must have begun by the time set_unblockTime(0)
    // returns.
    QCOMPARE(pomodoroManager->breakTime(), 5);
    QCOMPARE(pomodoroManager->isShortBreak(), true);
    pomodoroManager->reset();
}

void TestStartupInProcess::modeChangePausesTheBreak()
{
    auto* serverLink = m_startup->findChild<HsServerLink*>();
    auto* pomodoroManager = m_startup->findChild<HsPomodoroManager*>();
    // Set explicitly so that the later switch to 0 is a real change, even when this test is run
    // alone.
    serverLink->set_appMode(2);
    pomodoroManager->start();
    // Passing false starts a break instead of a work period, as the next check shows.
    pomodoroManager->start(false);
    QCOMPARE(pomodoroManager->breakTime(), 5);

    serverLink->set_appMode(0);
    QCOMPARE(pomodoroManager->breakTime(), 0);
    // Still active although the break time is 0: leaving Pomodoro mode pauses the manager and does
    // not reset it.
    QCOMPARE(pomodoroManager->isActive(), true);
    pomodoroManager->reset();
}

void TestStartupInProcess::languageChangeRetranslatesTheScenes()
{
    std::unique_ptr<QObject> label
        = create(*m_engine, "import QtQml\nQtObject { property string text: qsTr(\"Timer mode\") }");
    QVERIFY(label);
    QCOMPARE(label->property("text").toString(), QStringLiteral("Timer mode"));

    UpperCaseTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    HsConfig* config = HsConfig::instance();
    // Picks an index that differs from the current one, so the setter sees a change: 1 becomes 0,
    // and any other value becomes 1.
    config->set_localeIndex(config->localeIndex() == 1 ? 0 : 1);
    // The same object is read again, not a new one, so its qsTr() binding must have been evaluated
    // afresh.
    QCOMPARE(label->property("text").toString(), QStringLiteral("TIMER MODE"));
    QCoreApplication::removeTranslator(&translator);
}

// Creates the application object before the test object runs, so qApp is valid when initTestCase()
// hands it to the start-up object.
QTEST_MAIN(TestStartupInProcess)
#include "tst_startupinprocess.moc"
