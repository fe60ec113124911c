// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Connection bookkeeping observed inside the server: when sockets go and when the count drops.
#include "hsserver.h"
#include "wspeer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

// Runs the server in the test's own process, so that slots on its sockets and signals can record
// the order of a disconnection. Three peers connect: a GUI, an extension and one that stays
// silent. When the extension leaves, its socket must first report the disconnection, then be
// destroyed, and only then may the count fall from 1 to 0.
class TestServerConnections : public QObject {
    Q_OBJECT

private slots:
    void countDropsOnlyOnceTheSocketIsGone()
    {
        QTemporaryDir dir;
        HsServer server(nullptr, 0, dir.path() + QStringLiteral("/"));
        QVERIFY(server.start());
        const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort());

        WsPeer gui;
        QVERIFY(gui.open(url));
        gui.send(QStringLiteral("client"));
        QVERIFY(gui.waitForTexts(2));
        WsPeer extension;
        QVERIFY(extension.open(url));
        extension.send(QStringLiteral("extension"));
        QVERIFY(gui.waitForTexts(3));
        // Taking the texts empties the list, so the later wait for one text can only be met by a
        // new one.
        QCOMPARE(gui.takeTexts().last(), QStringLiteral("extensionCount-1"));
        WsPeer stranger;
        QVERIFY(stranger.open(url));

        QWebSocket* serverSide = nullptr;
        QTRY_COMPARE(server.findChildren<QWebSocket*>().size(), 3);
        for (QWebSocket* socket : server.findChildren<QWebSocket*>()) {
            // The client's local port is the peer port on the server's side, which tells the
            // extension's socket from the other two.
            if (socket->peerPort() == extension.socket().localPort())
                serverSide = socket;
        }
        QVERIFY(serverSide);

        const QPointer<QWebSocket> guarded(serverSide);
        // Stays -1 if the slot never runs, which the comparison with 1 below would catch.
        int countAtDisconnection = -1;
        bool aliveAtDisconnection = false;
        connect(serverSide, &QWebSocket::disconnected, this, [&] {
            countAtDisconnection = server.extensionCount();
            aliveAtDisconnection = !guarded.isNull();
        });
        // Connected after the count reached 1, so the change it records is the drop to 0.
        bool goneAtCount = false;
        connect(&server, &HsServer::extensionCountChanged, this, [&] { goneAtCount = guarded.isNull(); });

        extension.close();
        QVERIFY(gui.waitForTexts(1));
        QCOMPARE(gui.takeTexts(), QStringList(QStringLiteral("extensionCount-0")));
        QCOMPARE(countAtDisconnection, 1);
        QVERIFY(aliveAtDisconnection);
        QVERIFY(goneAtCount);

        // Peers that never said a hello are deleted after they leave as well.
        stranger.close();
        gui.close();
        QTRY_VERIFY(server.findChildren<QWebSocket*>().isEmpty());
        // Nor is anything left of the TCP sockets under them.
        QTRY_VERIFY(server.findChildren<QTcpSocket*>().isEmpty());
        QCOMPARE(server.extensionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerConnections)
#include "tst_serverconnections.moc"
