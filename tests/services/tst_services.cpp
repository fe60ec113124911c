// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// How the GUI's services are wired to one another, driven by what a stand-in server says: the
// pomodoro and the server link, and the browser coverage with the link and strict mode's
// system layer.
#include "eventwait.h"
#include "fakeclock.h"
#include "hsappmodeclass.h"
#include "hsbrowsercoverage.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hsserverlink.h"
#include "hsservices.h"
#include "hssystemlayer.h"
#include "standinguard.h"
#include "standinserver.h"
#include "timerseam.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestServices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void workPeriodAsksTheServerForABlock();
    void blockEndStartsTheBreakInPomodoroMode_data();
    void blockEndStartsTheBreakInPomodoroMode();
    void modeFromTheServerPausesTheBreak();
    void coverageFollowsTheServersWordOnExtensions();
    void coverageNeedsABlockAndAConnection();
    void systemLayerCoversEveryBrowserForABlockList();

private:
    // The server says `state` and the link has taken it in when `done` holds.
    template <typename Done> bool serverSays(const QVariantMap& state, Done done)
    {
        m_server->sendState(state);
        return waitUntil(done);
    }
    // Waits until the server link is connected.
    bool linkUp() const
    {
        return waitUntil([this] { return m_services->serverLink()->connected(); }, 10000);
    }
    // Ends a process and waits for it.
    struct Ended {
        void operator()(QProcess* process) const
        {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    };
    using Process = std::unique_ptr<QProcess, Ended>;
    // A program of this user's that runs as Firefox, for the length of the test.
    Process runFirefox();
    bool firefoxNamed() const
    {
        return m_services->extensionManager()->coverage()->uncovered() == QStringList { QStringLiteral("Firefox") };
    }
    // A block from the server that runs ten minutes from now.
    bool blockRuns();

    FakeClock* m_clock = nullptr;
    StandInServer* m_server = nullptr;
    HsServices* m_services = nullptr;
    QTemporaryDir m_folder;
};

void TestServices::initTestCase()
{
    m_clock = new FakeClock;
    m_server = new StandInServer(this);
    QVERIFY(m_server->isListening());
    // Firefox alone, found nowhere: the coverage names it while it runs, installed or not.
    m_services = new HsServices({ m_server->url(), QString(),
                                    QList<HsBrowserEntry> { { QStringLiteral("Firefox"), HsBrowserKind::Firefox,
                                        { m_folder.filePath(QStringLiteral("bin/firefox")) }, {} } } },
        this);
    HsBrowserCoverage* coverage = m_services->extensionManager()->coverage();
    QVERIFY(shortenTimer(coverage, QStringLiteral("settleTimer"), 20));
    QVERIFY(shortenTimer(coverage, QStringLiteral("pollTimer"), 50));
    QVERIFY(shortenTimer(m_services->serverLink(), QStringLiteral("reconnectTimer"), 20));
    QVERIFY(linkUp());
    QVERIFY(waitUntil([this] { return m_server->received().contains(QStringLiteral("client")); }));
}

void TestServices::init()
{
    // Every test starts connected, with no block and no extension, in Timer mode, before the first
    // work period.
    if (!m_server->isListening())
        QVERIFY(m_server->start());
    QVERIFY(linkUp());
    m_services->pomodoroManager()->reset();
    HsServerLink* link = m_services->serverLink();
    QVERIFY(serverSays({ { QStringLiteral("appMode"), HsAppModeClass::Manual }, { QStringLiteral("unblockTime"), 0 },
                           { QStringLiteral("blockList"), QVariantMap { { QStringLiteral("isWhite"), false } } } },
        [link] { return link->appMode() == HsAppModeClass::Manual && link->unblockTime() == 0; }));
    m_server->send(QStringLiteral("extensionBrowsers-{}"));
    HsBrowserCoverage* coverage = m_services->extensionManager()->coverage();
    QVERIFY(waitUntil([coverage] { return coverage->connected().isEmpty(); }));
    // The link echoes what it was told before the test looks at what it says.
    QVERIFY(m_server->flush());
    m_server->clearReceived();
}

void TestServices::cleanupTestCase()
{
    delete m_services;
    delete m_server;
    delete m_clock;
}

TestServices::Process TestServices::runFirefox()
{
    const QString program = m_folder.filePath(QStringLiteral("firefox-esr"));
    if (!QFile::exists(program))
        QFile::copy(QStringLiteral("/bin/sleep"), program);
    Process firefox(new QProcess);
    firefox->start(program, { QStringLiteral("600") });
    if (!firefox->waitForStarted())
        return nullptr;
    return firefox;
}

bool TestServices::blockRuns()
{
    const qint64 end = m_clock->utcSecs() + 600;
    HsServerLink* link = m_services->serverLink();
    return serverSays({ { QStringLiteral("unblockTime"), end } }, [link, end] { return link->unblockTime() == end; });
}

void TestServices::workPeriodAsksTheServerForABlock()
{
    m_services->pomodoroManager()->start();
    const QString block = QStringLiteral("block-%1").arg(m_clock->utcSecs() + 25 * 60);
    QVERIFY(m_server->settle(1));
    QCOMPARE(m_server->received(), QStringList { block });
}

void TestServices::blockEndStartsTheBreakInPomodoroMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("breakTime");
    QTest::newRow("Timer") << int(HsAppModeClass::Manual) << 0;
    QTest::newRow("Schedule") << int(HsAppModeClass::Schedule) << 0;
    QTest::newRow("Pomodoro") << int(HsAppModeClass::Pomodoro) << 5;
}

void TestServices::blockEndStartsTheBreakInPomodoroMode()
{
    QFETCH(int, mode);
    QFETCH(int, breakTime);
    HsServerLink* link = m_services->serverLink();
    HsPomodoroManager* pomodoro = m_services->pomodoroManager();
    pomodoro->start();
    QVERIFY(serverSays({ { QStringLiteral("appMode"), mode } }, [link, mode] { return link->appMode() == mode; }));
    QVERIFY(blockRuns());
    QCOMPARE(pomodoro->breakTime(), 0);

    QVERIFY(serverSays({ { QStringLiteral("unblockTime"), 0 } }, [link] { return link->unblockTime() == 0; }));
    QCOMPARE(pomodoro->breakTime(), breakTime);
    QCOMPARE(pomodoro->isShortBreak(), breakTime > 0);
    QVERIFY(pomodoro->isActive());
}

void TestServices::modeFromTheServerPausesTheBreak()
{
    HsServerLink* link = m_services->serverLink();
    HsPomodoroManager* pomodoro = m_services->pomodoroManager();
    QVERIFY(serverSays({ { QStringLiteral("appMode"), HsAppModeClass::Pomodoro } },
        [link] { return link->appMode() == HsAppModeClass::Pomodoro; }));
    pomodoro->start();
    pomodoro->start(false);
    QCOMPARE(pomodoro->breakTime(), 5);

    QVERIFY(serverSays({ { QStringLiteral("appMode"), HsAppModeClass::Schedule } },
        [link] { return link->appMode() == HsAppModeClass::Schedule; }));
    QCOMPARE(pomodoro->breakTime(), 0);
    QVERIFY(pomodoro->isActive());
}

// Firefox runs: it is covered while its extension is connected, and named once the extension
// leaves during a block.
void TestServices::coverageFollowsTheServersWordOnExtensions()
{
    HsBrowserCoverage* coverage = m_services->extensionManager()->coverage();
    const Process firefox = runFirefox();
    QVERIFY(firefox);
    m_server->send(QStringLiteral(R"(extensionBrowsers-{"firefox":1})"));
    QVERIFY(waitUntil([coverage] { return coverage->connected() == QStringList { QStringLiteral("Firefox") }; }));
    QVERIFY(blockRuns());
    runEventsFor(100);
    QVERIFY(coverage->uncovered().isEmpty());

    m_server->send(QStringLiteral("extensionBrowsers-{}"));
    QVERIFY(waitUntil([coverage] { return coverage->connected().isEmpty(); }));
    QVERIFY(waitUntil([this] { return firefoxNamed(); }));
    m_server->send(QStringLiteral(R"(extensionBrowsers-{"firefox":1})"));
    QVERIFY(waitUntil([coverage] { return coverage->uncovered().isEmpty(); }));
}

// Firefox runs without an extension: it is named while a block runs that the link can see, and
// neither before the block, nor after its end, nor while the server is gone.
void TestServices::coverageNeedsABlockAndAConnection()
{
    HsBrowserCoverage* coverage = m_services->extensionManager()->coverage();
    const auto named = [this] { return firefoxNamed(); };
    const auto none = [coverage] { return coverage->uncovered().isEmpty(); };
    const Process firefox = runFirefox();
    QVERIFY(firefox);
    runEventsFor(100);
    QVERIFY(none());

    QVERIFY(blockRuns());
    QVERIFY(waitUntil(named));
    QVERIFY(serverSays({ { QStringLiteral("unblockTime"), 0 } }, none));

    // The server goes during a block: the link keeps the block's end, but nothing tells of
    // the extensions any more.
    QVERIFY(blockRuns());
    QVERIFY(waitUntil(named));
    m_server->stop();
    QVERIFY(waitUntil(none));
    QVERIFY(!m_services->serverLink()->connected());
    QVERIFY(m_services->serverLink()->unblockTime() > 0);
    QVERIFY(m_server->start());
    QVERIFY(linkUp());
    QVERIFY(waitUntil(named));
}

// While the guard's system layer is on, a block list holds in every browser; a white list it
// cannot hold.
void TestServices::systemLayerCoversEveryBrowserForABlockList()
{
    HsBrowserCoverage* coverage = m_services->extensionManager()->coverage();
    HsSystemLayer* layer = m_services->extensionManager()->systemLayer();
    const auto named = [this] { return firefoxNamed(); };
    const auto none = [coverage] { return coverage->uncovered().isEmpty(); };
    const Process firefox = runFirefox();
    QVERIFY(firefox);
    QVERIFY(blockRuns());
    QVERIFY(waitUntil(named));

    StandInGuard guard;
    QVERIFY(guard.setOn(true));
    layer->check();
    QVERIFY(waitUntil([layer] { return layer->on(); }));
    QVERIFY(waitUntil(none));

    QVERIFY(
        serverSays({ { QStringLiteral("blockList"), QVariantMap { { QStringLiteral("isWhite"), true } } } }, named));
    QVERIFY(
        serverSays({ { QStringLiteral("blockList"), QVariantMap { { QStringLiteral("isWhite"), false } } } }, none));

    QVERIFY(guard.setOn(false));
    layer->check();
    QVERIFY(waitUntil([layer] { return !layer->on(); }));
    QVERIFY(waitUntil(named));
}

QTEST_GUILESS_MAIN(TestServices)

#include "tst_services.moc"
