// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The hushwell-server process: start-up failures, the single-instance lock, the rules file across
// restarts, on a full disk and in the hands of other users.
#include "filemode.h"
#include "serverprocess.h"
#include "wspeer.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
QString lockFile(const ServerProcess& server)
{
    return server.lockFile();
}

// Mounts made from here on are this process's and its children's alone. Needs root (CI runs as root).
bool privateMounts()
{
    static const bool made
        = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return made;
}

// A small file system on `folder` for as long as it lives, with a filler that takes all of it
// but `spare` bytes until it is freed.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }

    qint64 freeBytes() const
    {
        struct statvfs info { };
        if (::statvfs(QFile::encodeName(m_folder).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }
    bool fill(qint64 spare)
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::Append))
            return false;
        const QByteArray block(4096, 'x');
        while (freeBytes() > spare) {
            if (filler.write(block) != block.size() || !filler.flush())
                break;
        }
        return freeBytes() <= spare;
    }
    bool free() { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("filler"); }
    QString m_folder;
    bool m_mounted = false;
};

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

    // Without XDG_RUNTIME_DIR the lock lies in a folder of this user's own in the temporary
    // folder, which another user cannot take: another user's server, or another user's folder of
    // that name, does not keep this user's server from starting, and the lock still guards.
    void lockFallback_data()
    {
        QTest::addColumn<bool>("folderTaken");
        QTest::newRow("another user's server runs") << false;
        QTest::newRow("another user took the folder's name") << true;
    }
    void lockFallback()
    {
        QFETCH(bool, folderTaken);
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() || ::geteuid() != 0)
            QSKIP("needs setpriv and root, to run a server as a second user");
        // A temporary folder that both users share: /tmp itself, for the test's own folder may lie
        // where the second user cannot reach (a build tree under /root).
        QTemporaryDir shared(QStringLiteral("/tmp/tst_serverprocess-shared-XXXXXX"));
        QVERIFY(shared.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const uid_t other = 4242;
        const QString ownFolder = shared.path() + QStringLiteral("/hushwell-") + QString::number(::geteuid());
        if (folderTaken) {
            QVERIFY(QDir().mkdir(ownFolder));
            QVERIFY(::chown(QFile::encodeName(ownFolder).constData(), other, other) == 0);
        }

        ServerProcess server;
        server.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
        server.environment().insert(QStringLiteral("TMPDIR"), shared.path());
        // The second user's server, with a home of its own that it may write.
        const QString otherHome = shared.path() + QStringLiteral("/other-home");
        QVERIFY(QDir().mkpath(otherHome));
        QVERIFY(::chown(QFile::encodeName(otherHome).constData(), other, other) == 0);
        QProcessEnvironment otherEnv = ServerProcess::homeEnvironment(otherHome);
        otherEnv.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        otherEnv.insert(QStringLiteral("TMPDIR"), shared.path());
        QProcess chown;
        chown.start(QStringLiteral("chown"), { QStringLiteral("-R"), QStringLiteral("4242:4242"), otherHome });
        QVERIFY(chown.waitForFinished() && chown.exitCode() == 0);
        ServerProcess otherServer;
        otherServer.environment() = otherEnv;
        otherServer.setLauncher({ QStringLiteral("setpriv"), QStringLiteral("--reuid=4242"),
            QStringLiteral("--regid=4242"), QStringLiteral("--clear-groups"), QStringLiteral("--") });

        if (folderTaken) {
            QVERIFY2(server.start(), qPrintable(server.output()));
            QVERIFY2(QFileInfo::exists(ownFolder + QStringLiteral(".1/HushwellServer")), qPrintable(server.output()));
            QCOMPARE(unixMode(ownFolder + QStringLiteral(".1")), 0700);
        } else {
            QVERIFY2(server.start(), qPrintable(server.output()));
            QCOMPARE(unixMode(ownFolder), 0700);
            QFile lock(ownFolder + QStringLiteral("/HushwellServer"));
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QCOMPARE(lock.readLine().trimmed().toLongLong(), server.process().processId());
            // Past the lock, the second user's server only finds the port taken.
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
    // is saved once there is room: by a retry of its own, at the next change or at a stop. So does
    // the copy of an unreadable file.
    void fullDisk_data()
    {
        QTest::addColumn<bool>("unreadableFile");
        QTest::addColumn<QString>("recovery");
        QTest::newRow("rules file, retried") << false << QStringLiteral("retry");
        QTest::newRow("rules file, next change") << false << QStringLiteral("change");
        QTest::newRow("rules file, stop") << false << QStringLiteral("stop");
        QTest::newRow("copy of an unreadable file, retried") << true << QStringLiteral("retry");
        QTest::newRow("copy of an unreadable file, next change") << true << QStringLiteral("change");
    }
    void fullDisk()
    {
        QFETCH(bool, unreadableFile);
        QFETCH(QString, recovery);
        if (!privateMounts())
            QSKIP("no private mount namespace (needs root)");
        ServerProcess server;
        SmallDisk disk(server.dataFolder(), 2 * 1024 * 1024);
        QVERIFY(disk.isMounted());
        // The old file: a small list, or bytes that do not parse and must be copied aside first.
        QByteArray before;
        if (unreadableFile) {
            before = "{\"blockList\": " + QByteArray(400 * 1024, '[');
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

        // Room for the old file, not for a new one of about 400 KB.
        QVERIFY(disk.fill(64 * 1024));
        gui.send(blockListCommand(12000, QStringLiteral("new")));
        const bool logged
            = server.waitForOutput(unreadableFile ? QStringLiteral("Could not keep the unreadable rules file")
                                                  : QStringLiteral("Could not save the rules"));
        QCOMPARE(server.readRulesFile().size(), before.size());
        QCOMPARE(server.readRulesFile(), before);
        // The change stands in memory.
        QVERIFY(stateOnHello().contains(QLatin1String("new-11999.example.com")));

        // Tried again meanwhile, said once.
        QTest::qWait(3500);
        const QString refusal = unreadableFile ? QStringLiteral("Could not keep the unreadable rules file")
                                               : QStringLiteral("Could not save the rules");
        QCOMPARE(server.output().count(refusal), 1);
        QCOMPARE(server.readRulesFile(), before);

        // Once there is room, everything is saved.
        QVERIFY(disk.free());
        if (recovery == QLatin1String("change")) {
            gui.send(QStringLiteral("block-4102444800"));
            QTRY_VERIFY_WITH_TIMEOUT(server.readRulesFile().contains("4102444800"), 5000);
        } else if (recovery == QLatin1String("stop")) {
            QCOMPARE(server.stopWith(SIGTERM), 0);
            QVERIFY(server.readRulesFile().contains("new-11999.example.com"));
            QVERIFY2(server.start(), qPrintable(server.output()));
        } else {
            // The back-off has reached a few seconds by now.
            QTRY_VERIFY_WITH_TIMEOUT(server.readRulesFile().contains("new-11999.example.com"), 15000);
            QVERIFY2(server.waitForOutput(QStringLiteral("Saved the rules")), qPrintable(server.output()));
        }
        const QString saved = QString::fromUtf8(server.readRulesFile());
        QVERIFY(saved.contains(QLatin1String("new-11999.example.com")));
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
        server.stop();
    }
};

QTEST_GUILESS_MAIN(TestServerProcess)
#include "tst_serverprocess.moc"
