// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverprocess.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
const QString guiBinary = QStringLiteral(HUSHWELL_GUI_BIN);
const QString serverBinary = QFileInfo(guiBinary).absolutePath() + QStringLiteral("/hushwell-server");

// The process id written on the first line of a Qt lock file, 0 when there is none.
qint64 lockOwner(const QString& lockFile)
{
    return TestFiles::read(lockFile).split('\n').value(0).toLongLong();
}

bool isServerProcess(qint64 pid)
{
    return pid > 0 && TestFiles::read(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains("hushwell-server");
}

bool serverPortOpen()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), 40000);
    return socket.waitForConnected(1000);
}

// One user's session: a throw-away home with its own data, config and temporary folders.
class Session {
public:
    Session()
        : m_env(ServerProcess::homeEnvironment(m_dir.path()))
    { }

    ~Session()
    {
        for (const auto& gui : m_guis)
            stop(*gui);
        stopServer();
    }

    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QString serverEntry() const { return path(QStringLiteral("config/autostart/Hushwell-server.desktop")); }
    QString guiEntry() const { return path(QStringLiteral("config/autostart/Hushwell.desktop")); }
    // An entry as a session keeps it from an earlier run.
    bool registerServer() const
    {
        return TestFiles::write(serverEntry(), "[Desktop Entry]\nExec=" + serverBinary.toUtf8() + "\n");
    }
    QString guiLock() const { return path(QStringLiteral("runtime/Hushwell.lock")); }
    QString serverLock() const { return path(QStringLiteral("runtime/HushwellServer")); }
    // What a server the GUI started has written, beside its lock.
    QString serverLog() const
    {
        return QString::fromUtf8(TestFiles::read(path(QStringLiteral("runtime/HushwellServer.log"))));
    }

    QProcess* startGui()
    {
        m_guis.push_back(std::make_unique<QProcess>());
        QProcess* gui = m_guis.back().get();
        gui->setProcessEnvironment(m_env);
        gui->setProcessChannelMode(QProcess::MergedChannels);
        gui->start(guiBinary, {});
        return gui;
    }

    // The second GUI on a virtual X display, where the dismiss script answers its message box.
    QProcess* startGuiOnDisplay()
    {
        m_guis.push_back(std::make_unique<QProcess>());
        QProcess* gui = m_guis.back().get();
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        gui->setProcessEnvironment(env);
        gui->setProcessChannelMode(QProcess::MergedChannels);
        gui->start(QStringLiteral("xvfb-run"),
            { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
                QStringLiteral("/bin/sh"), QStringLiteral(DISMISS_SCRIPT), guiBinary });
        return gui;
    }

    // The GUI is past its start-up once it holds the instance lock.
    bool waitUntilLocked(QProcess* gui, int timeoutMs = 20000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (lockOwner(guiLock()) != gui->processId()) {
            if (gui->state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    static void stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The server was started detached by the GUI; its lock file names its process.
    qint64 serverPid() const
    {
        const qint64 pid = lockOwner(serverLock());
        return isServerProcess(pid) ? pid : 0;
    }

    void stopServer() const
    {
        const qint64 pid = serverPid();
        if (!pid)
            return;
        ::kill(pid_t(pid), SIGTERM);
        QDeadlineTimer deadline(5000);
        while (isServerProcess(pid) && !deadline.hasExpired())
            QTest::qWait(20);
        if (isServerProcess(pid))
            ::kill(pid_t(pid), SIGKILL);
        while (isServerProcess(pid) && !deadline.hasExpired())
            QTest::qWait(20);
    }

    QProcessEnvironment& environment() { return m_env; }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_guis;
};

QString output(QProcess* process)
{
    return QString::fromUtf8(process->readAll());
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstRunRegistersAndStartsTheServer();
    void entriesNamingAnotherCopyFollowThisOne();
    void secondGuiShowsTheMessageBoxAndExitsWithOne();
    void staleLockIsTakenOver();
    void foreignLockInTheTemporaryFolder();
    void killedServerIsBroughtBack();
    void serverGoneBeforeTheFirstHelloIsStarted();
    void serverThatCannotStartGivesItsReason();
    void stopSignalsEndTheGuiNormally_data();
    void stopSignalsEndTheGuiNormally();
};

void TestStartup::initTestCase()
{
    QVERIFY2(QFile::exists(serverBinary), qPrintable(serverBinary));
    QVERIFY2(!serverPortOpen(), "another server listens on port 40000");
}

void TestStartup::firstRunRegistersAndStartsTheServer()
{
    Session session;
    QProcess* gui = session.startGui();
    QVERIFY(session.waitUntilLocked(gui));

    // The entry was written before the lock was taken.
    const QByteArray entry = TestFiles::read(session.serverEntry());
    QCOMPARE(entry,
        "[Desktop Entry]\nType=Application\nName=Hushwell-server\nTryExec=" + serverBinary.toUtf8() + "\nExec=\""
            + serverBinary.toUtf8() + "\"\nNoDisplay=true\n");
    // The GUI's own entry is the settings' to create.
    QVERIFY(!QFile::exists(session.guiEntry()));

    // The detached server writes into its log; it comes up and the GUI says hello to it.
    QTRY_VERIFY_WITH_TIMEOUT(session.serverLog().contains(QLatin1String("\"client\"")), 20000);
    QVERIFY(session.serverLog().contains(QLatin1String("Server is up!")));
    QVERIFY(session.serverPid() != 0);
    QCOMPARE(gui->state(), QProcess::Running);

    // Next log-in: the entry is there, but the server is not running (quit earlier, or its
    // autostart failed): the GUI starts it as on the first run. The entry, which an older
    // version wrote without TryExec, is written as this version writes it.
    Session::stop(*gui);
    session.stopServer();
    QVERIFY(!serverPortOpen());
    QVERIFY(session.registerServer());
    // The runtime folder, where the old server's log lies, is emptied at log-out.
    QVERIFY(QFile::remove(session.path(QStringLiteral("runtime/HushwellServer.log"))));

    QProcess* again = session.startGui();
    QVERIFY(session.waitUntilLocked(again));
    QTRY_VERIFY_WITH_TIMEOUT(session.serverLog().contains(QLatin1String("\"client\"")), 20000);
    QVERIFY(session.serverPid() != 0);
    QCOMPARE(again->state(), QProcess::Running);
    QCOMPARE(TestFiles::read(session.serverEntry()), entry);

    // A server that runs already is left alone.
    const qint64 running = session.serverPid();
    Session::stop(*again);
    const qsizetype hellos = session.serverLog().count(QLatin1String("\"client\""));
    QProcess* third = session.startGui();
    QVERIFY(session.waitUntilLocked(third));
    QTRY_VERIFY_WITH_TIMEOUT(session.serverLog().count(QLatin1String("\"client\"")) > hellos, 20000);
    QCOMPARE(session.serverPid(), running);
    QVERIFY(!output(third).contains(QLatin1String("No server running")));
}

void TestStartup::entriesNamingAnotherCopyFollowThisOne()
{
    // Left by a copy of the programs that was moved or removed since.
    Session session;
    QVERIFY(TestFiles::write(session.serverEntry(), "[Desktop Entry]\nExec=/old/place/hushwell-server\n"));
    QVERIFY(TestFiles::write(session.guiEntry(), "[Desktop Entry]\nType=Application\nExec=\"/old/place/hushwell\"\n"));
    QProcess* gui = session.startGui();
    QVERIFY(session.waitUntilLocked(gui));

    QCOMPARE(TestFiles::read(session.serverEntry()),
        "[Desktop Entry]\nType=Application\nName=Hushwell-server\nTryExec=" + serverBinary.toUtf8() + "\nExec=\""
            + serverBinary.toUtf8() + "\"\nNoDisplay=true\n");
    QCOMPARE(TestFiles::read(session.guiEntry()),
        "[Desktop Entry]\nType=Application\nName=Hushwell\nTryExec=" + QFileInfo(guiBinary).canonicalFilePath().toUtf8()
            + "\nExec=\"" + QFileInfo(guiBinary).canonicalFilePath().toUtf8() + "\"\n");
    QTRY_VERIFY_WITH_TIMEOUT(session.serverLog().contains(QLatin1String("\"client\"")), 20000);
    QVERIFY(session.serverPid() != 0);
}

void TestStartup::secondGuiShowsTheMessageBoxAndExitsWithOne()
{
    Session session;
    QVERIFY(session.registerServer());
    QProcess* first = session.startGui();
    QVERIFY(session.waitUntilLocked(first));
    const auto hellos = [&session] { return session.serverLog().count(QLatin1String("\"client\"")); };
    QTRY_COMPARE_WITH_TIMEOUT(hellos(), 1, 20000);
    const qint64 server = session.serverPid();

    QProcess* second = session.startGuiOnDisplay();
    QVERIFY(second->waitForFinished(90000));
    const QString log = output(second);
    QVERIFY2(log.contains(QLatin1String("dismiss: window shown while the program runs")), qPrintable(log));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);

    // The first instance is left alone, and the second never linked to the server: the server
    // heard one hello, the first GUI's, while the message box stood open.
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(lockOwner(session.guiLock()), first->processId());
    QCOMPARE(session.serverPid(), server);
    QTest::qWait(500);
    QCOMPARE(hellos(), 1);
}

void TestStartup::staleLockIsTakenOver()
{
    Session session;
    QVERIFY(session.registerServer());
    QProcess* crashed = session.startGui();
    QVERIFY(session.waitUntilLocked(crashed));
    const qint64 deadPid = crashed->processId();
    crashed->kill();
    QVERIFY(crashed->waitForFinished(5000));
    QCOMPARE(lockOwner(session.guiLock()), deadPid);

    QProcess* next = session.startGui();
    QVERIFY(session.waitUntilLocked(next));
    QCOMPARE(next->state(), QProcess::Running);
}

// Another user's file where the lock used to be, in the shared temporary folder, does not keep
// this user's GUI from starting.
void TestStartup::foreignLockInTheTemporaryFolder()
{
    Session session;
    QVERIFY(session.registerServer());
    const QString foreign = session.path(QStringLiteral("tmp/Hushwell.lock"));
    QVERIFY(TestFiles::write(foreign, QByteArray()));
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || ::chown(QFile::encodeName(foreign).constData(), nobody->pw_uid, nobody->pw_gid))
        QSKIP("cannot hand a file to another user here");
    QProcess* gui = session.startGui();
    QVERIFY(session.waitUntilLocked(gui));
    QCOMPARE(gui->state(), QProcess::Running);
    QCOMPARE(QFileInfo(foreign).size(), 0);
}

void TestStartup::killedServerIsBroughtBack()
{
    Session session;
    QProcess* gui = session.startGui();
    QVERIFY(session.waitUntilLocked(gui));
    QTRY_VERIFY_WITH_TIMEOUT(session.serverLog().contains(QLatin1String("\"client\"")), 20000);
    const qint64 first = session.serverPid();
    QVERIFY(first != 0);

    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!isServerProcess(first), 5000);
    // Started again by the running GUI, which then says hello to it.
    QTRY_VERIFY_WITH_TIMEOUT(session.serverPid() != 0 && session.serverPid() != first, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(session.serverLog().contains(QLatin1String("\"client\"")), 20000);
    const QString log = output(gui);
    // Once at start, once after the kill.
    QCOMPARE(log.count(QLatin1String("No server running; starting")), 2);
    QVERIFY(serverPortOpen());
    QCOMPARE(gui->state(), QProcess::Running);
}

// A server that holds its lock at the GUI's start but is gone before the link ever came up
// (killed, or ended at once) is started by the GUI all the same.
void TestStartup::serverGoneBeforeTheFirstHelloIsStarted()
{
    Session session;
    QVERIFY(session.registerServer());
    // The lock held as a starting server holds it, by this test instead.
    QVERIFY(QDir().mkpath(QFileInfo(session.serverLock()).absolutePath()));
    auto lock = std::make_unique<QLockFile>(session.serverLock());
    QVERIFY(lock->tryLock(0));
    QProcess* gui = session.startGui();
    QVERIFY(session.waitUntilLocked(gui));
    QTest::qWait(1000);
    QCOMPARE(session.serverPid(), 0);
    QVERIFY(!serverPortOpen());

    lock.reset();
    QTRY_VERIFY_WITH_TIMEOUT(session.serverPid() != 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(session.serverLog().contains(QLatin1String("\"client\"")), 20000);
    QCOMPARE(gui->state(), QProcess::Running);
}

// The port is taken by another program: the server the GUI starts ends at once, and the GUI
// tells why, in the server's own words (the no-server screen shows the same line).
void TestStartup::serverThatCannotStartGivesItsReason()
{
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost, 40000));
    Session session;
    QProcess* gui = session.startGui();
    QVERIFY(session.waitUntilLocked(gui));
    QString log;
    QTRY_VERIFY_WITH_TIMEOUT((log += output(gui)).contains(QLatin1String("The server did not start:")), 20000);
    QVERIFY2(log.contains(QLatin1String("The server did not start: Failed to run server:")), qPrintable(log));
    QVERIFY(session.serverLog().contains(QLatin1String("Failed to run server")));
    QCOMPARE(gui->state(), QProcess::Running);
}

// The end of the session, a service manager or Ctrl+C: the GUI quits as from its tray, with
// everything torn down in order and its lock given back.
void TestStartup::stopSignalsEndTheGuiNormally_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestStartup::stopSignalsEndTheGuiNormally()
{
    QFETCH(int, signal);
    Session session;
    QProcess* gui = session.startGui();
    QVERIFY(session.waitUntilLocked(gui));
    const qint64 pid = gui->processId();
    ::kill(pid_t(pid), signal);
    QVERIFY(gui->waitForFinished(10000));
    QCOMPARE(gui->exitStatus(), QProcess::NormalExit);
    QCOMPARE(gui->exitCode(), 0);
    QVERIFY(lockOwner(session.guiLock()) != pid);
    session.stopServer();
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
