// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The hushwell-server process: start-up failures, the single-instance lock, the rules file across
// restarts, on a full disk and in the hands of other users.
#include "filemode.h"
#include "serverprocess.h"
#include "smalldisk.h"
#include "wspeer.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString lockFile(const ServerProcess& server)
{
    return server.lockFile();
}

QString blockListCommand(int sites, const QString& name)
{
    QJsonArray list;
    for (int n = 0; n < sites; ++n)
        list.append(QStringLiteral("%1-%2.example.com").arg(name).arg(n));
    return QStringLiteral("blockList-")
        + QString::fromUtf8(QJsonDocument(QJsonObject { { "isWhite", false }, { "sites", list } }).toJson());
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
        QTRY_COMPARE(QString::fromUtf8(server.readRulesFile()), before);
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

    // Nothing can be made or read where the data folder should be: the server does not start.
    void unreadableDataFolder()
    {
        ServerProcess server;
        QVERIFY(QDir().mkpath(QFileInfo(server.dataFolder().chopped(1)).path()));
        QFile file(server.dataFolder().chopped(1));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(server.runToExit(), 1);
        QVERIFY2(server.output().contains(QLatin1String("Failed to load config")), qPrintable(server.output()));
        QVERIFY(!server.output().contains(QLatin1String("Server is up")));
    }

    // A folder where the rules file should be is set aside at the first change, whole, and the
    // server runs with empty rules meanwhile.
    void folderInPlaceOfRulesFile()
    {
        ServerProcess server;
        QVERIFY(QDir().mkpath(server.rulesFile()));
        QFile inside(server.rulesFile() + QStringLiteral("/kept.txt"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write("inside");
        inside.close();
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(server.output().contains(QLatin1String("starting with empty rules")));
        QVERIFY(stateOnHello().contains(QLatin1String("\"unblockTime\": 0")));

        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        gui.send(QStringLiteral("block-4102444800"));
        QVERIFY(gui.waitForTexts(3));
        QTRY_VERIFY(server.readRulesFile().contains("4102444800"));
        QVERIFY(QFileInfo(server.rulesFile()).isFile());
        const QStringList aside
            = QDir(server.dataFolder()).entryList({ QStringLiteral("hushwell-server.json.corrupt-*") }, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QFile kept(server.dataFolder() + aside.first() + QStringLiteral("/kept.txt"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("inside"));
        server.stop();
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(stateOnHello().contains(QLatin1String("\"unblockTime\": 4102444800")));
    }

    void corruptFileIsKeptAside()
    {
        ServerProcess server;
        const QByteArray garbage("{\"appMode\": 2, \"unblockTime\": 41");
        QVERIFY(server.writeRulesFile(garbage));
        // Left by an older version; never touched.
        QFile older(server.rulesFile() + QStringLiteral(".corrupt"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older copy");
        older.close();
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(stateOnHello().contains(QLatin1String("\"appMode\": 0")));
        QCOMPARE(server.readRulesFile(), garbage);

        const auto copies = [&server] {
            return QDir(server.dataFolder())
                .entryList({ QStringLiteral("hushwell-server.json.corrupt-*") }, QDir::Files, QDir::Name);
        };
        const auto change = [](const QString& command) {
            WsPeer gui;
            QVERIFY(gui.open());
            gui.send(QStringLiteral("client"));
            gui.send(command);
            QVERIFY(gui.waitForTexts(3));
        };
        change(QStringLiteral("block-4102444800"));
        QVERIFY(server.waitForOutput(QStringLiteral("hushwell-server.json.corrupt-")));
        QTRY_COMPARE(QString::fromUtf8(server.readRulesFile()), stateOnHello());
        QCOMPARE(copies().size(), 1);
        QFile copy(server.dataFolder() + copies().first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), garbage);
        QCOMPARE(server.output().count(QLatin1String(".corrupt-")), 1);

        // Nothing unreadable any more: a restart and more saves leave the copy alone.
        server.stop();
        QVERIFY2(server.start(), qPrintable(server.output()));
        change(QStringLiteral("block-0"));
        QTRY_VERIFY(QString::fromUtf8(server.readRulesFile()).contains(QLatin1String("\"unblockTime\": 0")));
        QVERIFY(!server.output().contains(QLatin1String(".corrupt")));

        // A file of the wrong types is not silently replaced either, and its copy does not
        // replace the first.
        server.stop();
        const QByteArray wrongTypes(R"({"appMode": 1, "unblockTime": "x", "intervalList": {}})");
        QVERIFY(server.writeRulesFile(wrongTypes));
        QVERIFY2(server.start(), qPrintable(server.output()));
        change(QStringLiteral("block-4102444800"));
        QVERIFY(server.waitForOutput(QStringLiteral("hushwell-server.json.corrupt-")));
        QTRY_COMPARE(copies().size(), 2);
        QFile first(server.dataFolder() + copies().at(0));
        QFile second(server.dataFolder() + copies().at(1));
        QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), garbage);
        QCOMPARE(second.readAll(), wrongTypes);
        QFile kept(server.rulesFile() + QStringLiteral(".corrupt"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("an older copy"));
    }

    // Another user's file in the shared temporary folder, where the lock used to be, does not keep
    // this user's server from starting.
    void foreignLockFile_data()
    {
        QTest::addColumn<bool>("otherOwner");
        QTest::newRow("empty file") << false;
        QTest::newRow("another user's file") << true;
    }
    void foreignLockFile()
    {
        QFETCH(bool, otherOwner);
        ServerProcess server;
        QFile foreign(server.tempFolder() + QStringLiteral("/HushwellServer"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        if (otherOwner) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(QFile::encodeName(foreign.fileName()).constData(), nobody->pw_uid, nobody->pw_gid))
                QSKIP("cannot hand a file to another user here");
        }
        QVERIFY2(server.start(), qPrintable(server.output()));
        QFile lock(server.lockFile());
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readLine().trimmed().toLongLong(), server.process().processId());
        QCOMPARE(unixMode(server.runtimeFolder()), 0700);
        QCOMPARE(foreign.size(), 0);
    }

    // Without a runtime folder of its own the lock lies below this user's own cache folder, where
    // no other user can take a name first: another user's server, every name another user made in
    // the shared temporary folder, or a runtime folder that is another user's does not keep this
    // user's server from starting, and the lock still guards.
    void lockFallback_data()
    {
        QTest::addColumn<bool>("namesTaken");
        QTest::addColumn<bool>("foreignRuntime");
        QTest::newRow("another user's server runs") << false << false;
        QTest::newRow("another user took the names in the temporary folder") << true << false;
        QTest::newRow("the runtime folder is another user's") << true << true;
    }
    void lockFallback()
    {
        QFETCH(bool, namesTaken);
        QFETCH(bool, foreignRuntime);
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() || ::geteuid() != 0)
            QSKIP("needs setpriv and root, to act as a second user");
        // A temporary folder that both users share: /tmp itself, for the test's own folder may lie
        // where the second user cannot reach (a build tree under /root).
        QTemporaryDir shared(QStringLiteral("/tmp/tst_serverprocess-shared-XXXXXX"));
        QVERIFY(shared.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QStringList asOther { QStringLiteral("setpriv"), QStringLiteral("--reuid=4242"),
            QStringLiteral("--regid=4242"), QStringLiteral("--clear-groups"), QStringLiteral("--") };
        const auto runAsOther = [&asOther](const QString& script) {
            QProcess shell;
            shell.start(asOther.first(), asOther.mid(1) << QStringLiteral("sh") << QStringLiteral("-ec") << script);
            return shell.waitForFinished() && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
        };
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        if (namesTaken) {
            // Every name this user's programs ever looked for there, and Qt's own fallback.
            QVERIFY(
                runAsOther(QStringLiteral("cd '%1'; for n in '' .1 .2 .3 .4 .5 .6 .7 .8 .9 .10 .11 .12 .13 .14 .15; "
                                          "do mkdir -m 0777 hushwell-%2$n; done; "
                                          "mkdir -m 0777 runtime-%3; touch HushwellServer; chmod 0666 HushwellServer")
                               .arg(shared.path())
                               .arg(::geteuid())
                               .arg(user)));
        }

        ServerProcess server;
        server.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
        server.environment().insert(QStringLiteral("TMPDIR"), shared.path());
        if (foreignRuntime) {
            const QString runtime = shared.path() + QStringLiteral("/other-runtime");
            QVERIFY(runAsOther(QStringLiteral("mkdir -m 0700 '%1'").arg(runtime)));
            server.environment().insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        QVERIFY2(server.start(), qPrintable(server.output()));
        const QString ownFolder
            = server.root() + QStringLiteral("/home/.cache/Corvantis/Hushwell/runtime-") + QSysInfo::machineHostName();
        QCOMPARE(unixMode(ownFolder), 0700);
        QFile lock(ownFolder + QStringLiteral("/HushwellServer"));
        QVERIFY2(lock.open(QIODevice::ReadOnly), qPrintable(server.output()));
        QCOMPARE(lock.readLine().trimmed().toLongLong(), server.process().processId());

        if (!namesTaken) {
            // The second user's server, with a home of its own: past its own lock, it only finds
            // the port taken.
            const QString otherHome = shared.path() + QStringLiteral("/other-home");
            QProcessEnvironment otherEnv = ServerProcess::homeEnvironment(otherHome);
            otherEnv.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            otherEnv.insert(QStringLiteral("TMPDIR"), shared.path());
            QProcess chown;
            chown.start(QStringLiteral("chown"), { QStringLiteral("-R"), QStringLiteral("4242:4242"), otherHome });
            QVERIFY(chown.waitForFinished() && chown.exitCode() == 0);
            ServerProcess otherServer;
            otherServer.environment() = otherEnv;
            otherServer.setLauncher(asOther);
            QCOMPARE(otherServer.runToExit(), 1);
            QVERIFY2(!otherServer.output().contains(QLatin1String("Server already running")),
                qPrintable(otherServer.output()));
            QVERIFY2(
                otherServer.output().contains(QLatin1String("Failed to run server")), qPrintable(otherServer.output()));
        }
        // The lock still keeps a second server of the same user out.
        ServerProcess second(server);
        QCOMPARE(second.runToExit(), 1);
        QVERIFY(second.output().contains(QLatin1String("Server already running")));
    }

    // Without a runtime folder and without a cache folder to put the lock in, the server says so
    // rather than that another one runs.
    void noFolderForTheLock()
    {
        ServerProcess server;
        server.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
        QFile cache(server.root() + QStringLiteral("/home/.cache"));
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.close();
        QCOMPARE(server.runToExit(), 1);
        QVERIFY2(server.output().contains(QLatin1String("Could not make the lock file")), qPrintable(server.output()));
        QVERIFY(!server.output().contains(QLatin1String("Server already running")));
    }

    void rulesArePrivate()
    {
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        QCOMPARE(unixMode(server.dataFolder()), 0700);
        QCOMPARE(unixMode(server.rulesFile()), 0600);
        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        gui.send(QStringLiteral("block-4102444800"));
        QVERIFY(gui.waitForTexts(3));
        QTRY_VERIFY(server.readRulesFile().contains("4102444800"));
        QCOMPARE(unixMode(server.rulesFile()), 0600);

        // A file an older version left readable to all is made private at the next save.
        server.stop();
        QVERIFY(QFile::setPermissions(
            server.rulesFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY2(server.start(), qPrintable(server.output()));
        WsPeer again;
        QVERIFY(again.open());
        again.send(QStringLiteral("client"));
        again.send(QStringLiteral("block-0"));
        QVERIFY(again.waitForTexts(3));
        QTRY_VERIFY(server.readRulesFile().contains("\"unblockTime\": 0"));
        QCOMPARE(unixMode(server.rulesFile()), 0600);
    }

    // A save that does not fit on the disk leaves the old file whole and keeps the change, which
    // is saved once there is room: by a retry of its own, at the next change or at a stop, and
    // reads back at the next start. So does the copy of an unreadable file. A small file meets
    // the full disk only when its buffer is written out, a large one at its first write.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("unreadableFile");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("recovery");
        QTest::newRow("rules file, retried") << false << false << QStringLiteral("retry");
        QTest::newRow("rules file, next change") << false << false << QStringLiteral("change");
        QTest::newRow("rules file, stop") << false << false << QStringLiteral("stop");
        QTest::newRow("copy of an unreadable file, retried") << true << false << QStringLiteral("retry");
        QTest::newRow("copy of an unreadable file, next change") << true << false << QStringLiteral("change");
        QTest::newRow("small rules file, retried") << false << true << QStringLiteral("retry");
        QTest::newRow("small rules file, stop") << false << true << QStringLiteral("stop");
        QTest::newRow("small copy of an unreadable file, retried") << true << true << QStringLiteral("retry");
    }
    void fullDisk()
    {
        QFETCH(bool, unreadableFile);
        QFETCH(bool, small);
        QFETCH(QString, recovery);
        if (!SmallDisk::privateMounts())
            QSKIP("no private mount namespace (needs root)");
        ServerProcess server;
        SmallDisk disk(server.dataFolder(), 2 * 1024 * 1024);
        QVERIFY(disk.isMounted());
        // The old file: a small list, or bytes that do not parse and must be copied aside first.
        QByteArray before;
        if (unreadableFile) {
            before = "{\"blockList\": " + QByteArray(small ? 2048 : 400 * 1024, '[');
            QVERIFY(server.writeRulesFile(before));
        }
        QVERIFY2(server.start(), qPrintable(server.output()));
        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        QVERIFY(gui.waitForTexts(2));
        if (!unreadableFile) {
            gui.send(blockListCommand(10, QStringLiteral("old")));
            QTRY_VERIFY(server.readRulesFile().contains("old-9.example.com"));
            before = server.readRulesFile();
        }

        // Room for the old file, not for a new one of about 400 KB, or none at all for one of 4 KB.
        QVERIFY(disk.fill(small ? 0 : 64 * 1024));
        const int sites = small ? 100 : 12000;
        const QString lastSite = QStringLiteral("new-%1.example.com").arg(sites - 1);
        gui.send(blockListCommand(sites, QStringLiteral("new")));
        const QString refusal = unreadableFile ? QStringLiteral("Could not keep the unreadable rules file")
                                               : QStringLiteral("Could not save the rules");
        const bool logged = server.waitForOutput(refusal);
        QCOMPARE(server.readRulesFile().size(), before.size());
        QCOMPARE(server.readRulesFile(), before);
        // The change stands in memory.
        QVERIFY(stateOnHello().contains(lastSite));

        // Tried again meanwhile, said once.
        QTest::qWait(3500);
        QCOMPARE(server.output().count(refusal), 1);
        QCOMPARE(server.readRulesFile(), before);

        // Once there is room, everything is saved.
        QVERIFY(disk.free());
        if (recovery == QLatin1String("change")) {
            gui.send(QStringLiteral("block-4102444800"));
            QTRY_VERIFY_WITH_TIMEOUT(server.readRulesFile().contains("4102444800"), 5000);
        } else if (recovery == QLatin1String("stop")) {
            QCOMPARE(server.stopWith(SIGTERM), 0);
            QVERIFY(server.readRulesFile().contains(lastSite.toUtf8()));
            QVERIFY2(server.start(), qPrintable(server.output()));
        } else {
            // The back-off has reached a few seconds by now.
            QTRY_VERIFY_WITH_TIMEOUT(server.readRulesFile().contains(lastSite.toUtf8()), 15000);
            QVERIFY2(server.waitForOutput(QStringLiteral("Saved the rules")), qPrintable(server.output()));
        }
        const QString saved = QString::fromUtf8(server.readRulesFile());
        QVERIFY(saved.contains(lastSite));
        QCOMPARE(saved, stateOnHello());
        if (unreadableFile) {
            const QStringList copies
                = QDir(server.dataFolder()).entryList({ QStringLiteral("hushwell-server.json.corrupt*") }, QDir::Files);
            QCOMPARE(copies.size(), 1);
            QFile copy(server.dataFolder() + copies.first());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), before);
        }
        // One line said why.
        QVERIFY2(logged || recovery == QLatin1String("stop"), qPrintable(server.output()));
        if (recovery != QLatin1String("stop"))
            QVERIFY2(server.output().contains(QLatin1String("No space left on device")), qPrintable(server.output()));
        // What was saved is what the next start reads.
        server.stop();
        QVERIFY2(server.start(), qPrintable(server.output()));
        QCOMPARE(stateOnHello(), saved);
        server.stop();
    }
};

QTEST_GUILESS_MAIN(TestServerProcess)
#include "tst_serverprocess.moc"
