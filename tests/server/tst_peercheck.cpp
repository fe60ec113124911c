// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Who is at the other end of a loopback connection: the kernel's socket table (the peer's user and
// socket), the walk over the processes (the programs that hold that socket) and what the server
// makes of them. The peers are this process and programs it starts.
#include "eventwait.h"
#include "hspeerrights.h"
#include "hssocketholders.h"
#include "hssockettable.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <unistd.h>

namespace {
// The inode of the socket behind one of this process's descriptors.
quint64 inodeOf(qintptr descriptor)
{
    const QString link = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
    const int open = int(link.indexOf(QLatin1Char('[')));
    return open < 0 ? 0 : link.mid(open + 1).chopped(1).toULongLong();
}

QString programOf(qint64 pid)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

// What one walk reports for each of `inodes`, or nothing when it does not finish in time.
QHash<quint64, QStringList> holdersOf(const QList<quint64>& inodes)
{
    HsSocketHolders holders;
    QHash<quint64, QStringList> found;
    int reports = 0;
    QObject::connect(&holders, &HsSocketHolders::found, [&](quint64 inode, const QStringList& programs) {
        found.insert(inode, programs);
        ++reports;
    });
    for (const quint64 inode : inodes)
        holders.find(inode);
    if (!waitUntil([&] { return reports >= inodes.size(); }, 10000))
        return {};
    // Each is reported once.
    runEventsFor(50);
    return reports == inodes.size() ? found : QHash<quint64, QStringList> {};
}
} // namespace

class TestPeerCheck : public QObject {
    Q_OBJECT

private slots:
    // The kernel names this user and the client's own socket, and nothing for a connection that
    // is not there: a port where nobody is, a listener at the peer's address, a peer gone.
    void socketTable_data()
    {
        QTest::addColumn<QHostAddress>("address");
        QTest::newRow("IPv4") << QHostAddress(QHostAddress::LocalHost);
        QTest::newRow("IPv6") << QHostAddress(QHostAddress::LocalHostIPv6);
    }
    void socketTable()
    {
        QFETCH(QHostAddress, address);
        QTcpServer server;
        if (!server.listen(address))
            QSKIP("no such loopback address here");
        QTcpSocket client;
        client.connectToHost(address, server.serverPort());
        QVERIFY(client.waitForConnected(3000) && server.waitForNewConnection(3000));
        std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());

        HsSocketTable table;
        const auto peer = table.peerOf(
            accepted->localAddress(), accepted->localPort(), accepted->peerAddress(), accepted->peerPort());
        QVERIFY(peer);
        QCOMPARE(peer->uid, uint(::geteuid()));
        QCOMPARE(peer->inode, inodeOf(client.socketDescriptor()));

        QTcpServer other;
        QVERIFY(other.listen(address));
        QVERIFY(!table.peerOf(accepted->localAddress(), accepted->localPort(), address, other.serverPort()));
        const quint16 unused = other.serverPort();
        other.close();
        QVERIFY(!table.peerOf(accepted->localAddress(), accepted->localPort(), address, unused));
        client.abort();
        QVERIFY(waitUntil([&] {
            return !table.peerOf(
                accepted->localAddress(), accepted->localPort(), accepted->peerAddress(), accepted->peerPort());
        }));
    }

    // Every program that holds a socket is found, each once: this process, a shell, a shell named
    // like a browser, a shell and the child that inherited its socket; none once nobody does.
    void holders_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("programs");
        QTest::newRow("this process") << QString() << QString() << 1;
        QTest::newRow("a shell") << "bash" << QString() << 1;
        QTest::newRow("a shell named like Firefox") << "firefox-esr" << QString() << 1;
        QTest::newRow("a shell and its child") << "bash"
                                               << "sleep 20 >/dev/null & " << 2;
        QTest::newRow("nobody any more") << QString() << "closed" << 0;
    }
    void holders()
    {
        QFETCH(QString, program);
        QFETCH(QString, script);
        QFETCH(int, programs);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost)));
        QTcpSocket client;
        QProcess peer;
        QTemporaryDir folder;
        QStringList expected;
        if (program.isEmpty()) {
            client.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
            QVERIFY(client.waitForConnected(3000));
            expected << programOf(QCoreApplication::applicationPid());
        } else {
            QString shell = QStandardPaths::findExecutable(QStringLiteral("bash"), { QStringLiteral("/usr/bin") });
            if (program != QLatin1String("bash")) {
                const QString copy = folder.filePath(program);
                QVERIFY(QFile::copy(shell, copy));
                shell = QFileInfo(copy).canonicalFilePath();
            }
            peer.start(shell,
                { QStringLiteral("-c"),
                    QStringLiteral("exec 3<>/dev/tcp/127.0.0.1/%1; %2echo started $!; read -t 20 <&3")
                        .arg(server.serverPort())
                        .arg(script) });
            QVERIFY(peer.waitForStarted());
            QByteArray said;
            QVERIFY(waitUntil([&] { return (said += peer.readAllStandardOutput()).endsWith('\n'); }));
            expected << programOf(peer.processId());
            if (programs == 2) {
                // The child holds the socket from its fork on; once it runs its own program, both are seen.
                const QString sleep
                    = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"), { QStringLiteral("/usr/bin") }))
                          .canonicalFilePath();
                const qint64 child = said.trimmed().split(' ').value(1).toLongLong();
                QVERIFY(waitUntil([&] { return programOf(child) == sleep; }));
                expected << sleep;
            }
        }
        QVERIFY(server.hasPendingConnections() || server.waitForNewConnection(5000));
        std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
        const auto socket = HsSocketTable().peerOf(
            accepted->localAddress(), accepted->localPort(), accepted->peerAddress(), accepted->peerPort());
        QVERIFY(socket);
        if (script == QLatin1String("closed")) {
            client.abort();
            expected.clear();
        }

        const QHash<quint64, QStringList> found = holdersOf({ socket->inode });
        QVERIFY(found.contains(socket->inode));
        QStringList holders = found.value(socket->inode);
        holders.sort();
        expected.sort();
        QCOMPARE(holders, expected);
        peer.kill();
        peer.waitForFinished();
    }

    // One walk serves every socket asked for before it began, and the sockets asked for during a
    // walk are served by the next.
    void manyAtOnce()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(QHostAddress::LocalHost)));
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        QList<quint64> inodes;
        for (int n = 0; n < 60; ++n) {
            auto client = std::make_unique<QTcpSocket>();
            client->connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
            QVERIFY(client->waitForConnected(3000));
            QVERIFY(server.hasPendingConnections() || server.waitForNewConnection(3000));
            inodes << inodeOf(client->socketDescriptor());
            sockets.push_back(std::move(client));
            sockets.emplace_back(server.nextPendingConnection());
        }
        HsSocketHolders holders;
        QHash<quint64, QStringList> found;
        connect(&holders, &HsSocketHolders::found, this,
            [&](quint64 inode, const QStringList& programs) { found.insert(inode, programs); });
        for (const quint64 inode : inodes.mid(0, 30))
            holders.find(inode);
        // The walk is under way when the others are asked for.
        QCoreApplication::processEvents();
        for (const quint64 inode : inodes.mid(30))
            holders.find(inode);
        QVERIFY(waitUntil([&] { return found.size() == inodes.size(); }, 10000));
        const QStringList self { programOf(QCoreApplication::applicationPid()) };
        for (const quint64 inode : std::as_const(inodes))
            QCOMPARE(found.value(inode), self);
    }

    // The user's own programs steer; a socket that a browser holds, or one whose processes are not
    // all known, listens whatever its headers say.
    void rights_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<bool>("listenOnly");
        QTest::addColumn<QString>("browser");
        const QString firefox = QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
        const QString bash = QStringLiteral("/usr/bin/bash");
        const QString mozExtension = QStringLiteral("moz-extension://6f1b7c3e-5d2a-4e8f-9b0c-1a2b3c4d5e6f");
        QTest::newRow("the user's shell") << QString() << QStringList { bash } << false << QString();
        QTest::newRow("no process known") << QString() << QStringList() << true << QString();
        QTest::newRow("a holder whose program is not known")
            << QString() << QStringList { bash, QString() } << true << QString();
        QTest::newRow("Chromium, its Origin stripped")
            << QString() << QStringList { QStringLiteral("/usr/lib/chromium/chromium") } << true << "chromium";
        QTest::newRow("Google Chrome, its Origin stripped")
            << QString() << QStringList { QStringLiteral("/opt/google/chrome/chrome") } << true << "chrome";
        QTest::newRow("Firefox, its Origin stripped") << QString() << QStringList { firefox } << true << "firefox";
        QTest::newRow("Firefox updated while it runs")
            << QString() << QStringList { firefox + QStringLiteral(" (deleted)") } << true << "firefox";
        QTest::newRow("a shell beside Firefox") << QString() << QStringList { bash, firefox } << true << "firefox";
        QTest::newRow("an extension in Firefox") << mozExtension << QStringList { firefox } << true << "firefox";
        QTest::newRow("an extension's origin from a shell")
            << mozExtension << QStringList { bash } << true << "firefox";
    }
    void rights()
    {
        QFETCH(QString, origin);
        QFETCH(QStringList, programs);
        const HsPeerRights::Peer peer = HsPeerRights::classify(origin, QByteArray(), QString(), programs);
        QTEST(peer.listenOnly, "listenOnly");
        QTEST(peer.browser, "browser");
    }
};

QTEST_MAIN(TestPeerCheck)
#include "tst_peercheck.moc"
