// The hushwell-server process: start-up failures, the single-instance lock, the rules file across restarts.
#include "serverprocess.h"
#include "wspeer.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTest>

namespace {
QString lockFile(const ServerProcess& server)
{
    return server.tempFolder() + QStringLiteral("/HushwellServer");
}

// The full state text a GUI is sent on its hello.
QString stateOnHello()
{
    WsPeer gui;
    if (!gui.open())
        return QStringLiteral("<no connection>");
    gui.send(QStringLiteral("client"));
    return gui.waitForTexts(2) ? gui.texts().first() : QStringLiteral("<no reply>");
}
} // namespace

class TestServerProcess : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesEmptyFile()
    {
        ServerProcess server;
        QVERIFY(!QFile::exists(server.dataFolder()));
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(server.output().contains(QLatin1String("Server is up! Port: 40000")));
        QVERIFY(QFile::exists(server.rulesFile()));
        QVERIFY(stateOnHello().contains(QLatin1String("\"appMode\": 0")));
        QCOMPARE(server.readRulesFile(), QByteArray());
    }

    void stateSurvivesRestart()
    {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        {
            WsPeer gui;
            QVERIFY(gui.open());
            gui.send(QStringLiteral("client"));
            gui.send(QStringLiteral("switchMode-2"));
            gui.send(QStringLiteral(R"(blockList-{"isWhite":true,"sites":["a.com","b.org/path"]})"));
            gui.send(QStringLiteral(
                R"(intervals-[{"days":"135","end":61200,"start":32400},{"days":"7","end":86400,"start":0}])"));
            // Above 2^31 and far enough ahead that no check ends it.
            gui.send(QStringLiteral("block-4102444800"));
            QVERIFY(gui.waitForTexts(3));
        }
        const QString before = stateOnHello();
        QVERIFY(before.contains(QLatin1String("\"unblockTime\": 4102444800")));
        QCOMPARE(QString::fromUtf8(server.readRulesFile()), before);
        server.stop();

        QVERIFY2(server.start(), qPrintable(server.output()));
        QCOMPARE(stateOnHello(), before);
        QCOMPARE(QString::fromUtf8(server.readRulesFile()), before);
        WsPeer extension;
        QVERIFY(extension.open());
        extension.send(QStringLiteral("extension"));
        QVERIFY(extension.waitForTexts(1));
        QVERIFY(extension.last().contains(QLatin1String("b.org/path")));
    }

    void secondInstanceExits_data()
    {
        QTest::addColumn<int>("lockAgeSecs");
        QTest::newRow("fresh lock") << 0;
        // Older than QLockFile's stale time: a live owner still keeps it.
        QTest::newRow("hour-old lock") << 3600;
    }
    void secondInstanceExits()
    {
        QFETCH(int, lockAgeSecs);
        ServerProcess first;
        QVERIFY2(first.start(), qPrintable(first.output()));
        if (lockAgeSecs) {
            QFile lock(lockFile(first));
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QVERIFY(lock.setFileTime(
                QDateTime::currentDateTime().addSecs(-lockAgeSecs), QFileDevice::FileModificationTime));
        }
        ServerProcess second(first);
        QCOMPARE(second.runToExit(), 1);
        QVERIFY2(second.output().contains(QLatin1String("Server already running")), qPrintable(second.output()));
        QVERIFY(!second.output().contains(QLatin1String("Server is up")));
        QVERIFY(first.isRunning());
        QVERIFY(stateOnHello().contains(QLatin1String("\"unblockTime\": 0")));
    }

    void lockOfDeadServerIsTakenOver()
    {
        ServerProcess server;
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile lock(lockFile(server));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\nhushwell-server\n" + QHostInfo::localHostName().toUtf8() + "\n");
        lock.close();
        QVERIFY2(server.start(), qPrintable(server.output()));
    }

    void portInUse_data()
    {
        QTest::addColumn<QHostAddress>("address");
        QTest::newRow("IPv4 loopback") << QHostAddress(QHostAddress::LocalHost);
        QTest::newRow("IPv6 loopback") << QHostAddress(QHostAddress::LocalHostIPv6);
    }
    void portInUse()
    {
        QFETCH(QHostAddress, address);
        if (!QNetworkInterface::allAddresses().contains(address))
            QSKIP("address not available on this machine");
        QTcpServer holder;
        QVERIFY(holder.listen(address, 40000));
        ServerProcess server;
        QCOMPARE(server.runToExit(), 1);
        QVERIFY2(server.output().contains(QLatin1String("Failed to run server: ")), qPrintable(server.output()));
        QVERIFY(!server.output().contains(QLatin1String("Server is up")));
    }

    void unreadableRulesFile()
    {
        ServerProcess server;
        // Runs as root in CI, where permissions do not stop reading; a folder cannot be read as a file.
        QVERIFY(QDir().mkpath(server.rulesFile()));
        QCOMPARE(server.runToExit(), 1);
        QVERIFY2(server.output().contains(QLatin1String("Failed to load config")), qPrintable(server.output()));
        QVERIFY(!server.output().contains(QLatin1String("Server is up")));
        QVERIFY(QFileInfo(server.rulesFile()).isDir());
    }

    void corruptFileIsKeptAside()
    {
        ServerProcess server;
        const QByteArray garbage("{\"appMode\": 2, \"unblockTime\": 41");
        QVERIFY(server.writeRulesFile(garbage));
        QFile older(server.rulesFile() + QStringLiteral(".corrupt"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older copy");
        older.close();
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(stateOnHello().contains(QLatin1String("\"appMode\": 0")));
        QCOMPARE(server.readRulesFile(), garbage);

        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        gui.send(QStringLiteral("block-4102444800"));
        QVERIFY(gui.waitForTexts(3));
        QFile copy(server.rulesFile() + QStringLiteral(".corrupt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), garbage);
        QVERIFY(server.waitForOutput(QStringLiteral("hushwell-server.json.corrupt")));
        QCOMPARE(QString::fromUtf8(server.readRulesFile()), stateOnHello());
        QCOMPARE(server.output().count(QLatin1String(".corrupt")), 1);

        // Nothing unreadable any more: a restart and more saves leave the copy alone.
        gui.close();
        server.stop();
        QVERIFY2(server.start(), qPrintable(server.output()));
        WsPeer again;
        QVERIFY(again.open());
        again.send(QStringLiteral("client"));
        again.send(QStringLiteral("block-0"));
        QVERIFY(again.waitForTexts(3));
        copy.close();
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), garbage);
        QVERIFY(!server.output().contains(QLatin1String(".corrupt")));
    }
};

QTEST_GUILESS_MAIN(TestServerProcess)
#include "tst_serverprocess.moc"
