// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsreleasecheck.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
// A one-file HTTP server on 127.0.0.1: answers every GET with the given status and body, or
// keeps the connection open without a word.
class VersionServer : public QObject {
public:
    VersionServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied until
            // it gives null.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // A pending socket belongs to the QTcpServer at first; as a child of this object
                // it is freed together with it.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    // Valid only after listen(): the system picks a free port there, and serverPort() is 0 before.
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/hushwell/version.txt").arg(m_server.serverPort()));
    }

    // Status, body and silent are read when the request is answered, so a test sets them before it
    // starts the check.
    int status = 200;
    QByteArray body;
    bool silent = false;
    QByteArray lastRequestLine;

private:
    void serve(QTcpSocket* socket)
    {
        // TCP may deliver the header in pieces. They are gathered until the blank line that ends
        // it; a GET has no body to wait for. The buffer is shared by all sockets, so the server
        // handles one request at a time.
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n"))
            return;
        lastRequestLine = m_request.left(m_request.indexOf("\r\n"));
        m_request.clear();
        if (silent)
            return;
        const QByteArray reason = status == 200 ? "OK" : "Not Found";
        // The length tells the client when the body is complete, also when it is empty and the
        // length is 0.
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: text/plain\r\n"
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending bytes are written; abort() would drop them.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_request;
};
} // namespace

class TestReleaseCheck : public QObject {
    Q_OBJECT

private slots:
    void comparesWithTheLocalVersion_data();
    void comparesWithTheLocalVersion();
    void httpErrorIsReported();
    void noAnswerTimesOut();
};

void TestReleaseCheck::comparesWithTheLocalVersion_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("local");
    QTest::addColumn<bool>("update");

    QTest::newRow("patch") << QByteArray("1.2.4") << "1.2.3" << true;
    QTest::newRow("minor") << QByteArray("1.3.0") << "1.2.3" << true;
    QTest::newRow("equal") << QByteArray("1.2.3") << "1.2.3" << false;
    QTest::newRow("older") << QByteArray("1.2.2") << "1.2.3" << false;
    // Greater than 1.2.3 as a number, but a version needs exactly three parts to count.
    QTest::newRow("two parts") << QByteArray("2.0") << "1.2.3" << false;
    QTest::newRow("four parts") << QByteArray("1.2.4.1") << "1.2.3" << false;
    // Compared as text, "10" would sort before "3" and the update would be missed.
    QTest::newRow("numbers not text") << QByteArray("1.2.10") << "1.2.3" << true;
    QTest::newRow("white space kept") << QByteArray(" 1.2.4\n") << "1.2.3" << true;
    // "02" is the number 2, so both versions are equal.
    QTest::newRow("leading zero") << QByteArray("1.02.3") << "1.2.3" << false;
    // The major number decides first: 0 is below 1, whatever the 9s after it say.
    QTest::newRow("older major") << QByteArray("0.9.9") << "1.2.3" << false;
    QTest::newRow("local not three parts") << QByteArray("1.2.4") << "1.2" << false;
    QTest::newRow("empty body") << QByteArray() << "1.2.3" << false;
}

void TestReleaseCheck::comparesWithTheLocalVersion()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, local);
    QFETCH(bool, update);

    VersionServer server;
    server.body = body;
    QVERIFY(server.listen());
    HsReleaseCheck check;
    QSignalSpy haveUpdate(&check, &HsReleaseCheck::haveUpdate);
    QSignalSpy error(&check, &HsReleaseCheck::error);
    QSignalSpy timeout(&check, &HsReleaseCheck::timeout);
    QSignalSpy replyDone(check.findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished);

    check.check(server.url(), local);
    // Rows without an update give no signal of the check to wait for, so the end of the network
    // reply is awaited instead.
    QTRY_COMPARE_WITH_TIMEOUT(replyDone.count(), 1, 5000);

    QCOMPARE(server.lastRequestLine, QByteArray("GET /hushwell/version.txt HTTP/1.1"));
    QCOMPARE(haveUpdate.count(), update ? 1 : 0);
    // The signal carries the body as received: for " 1.2.4\n" the space and the line end are still
    // there.
    if (update)
        QCOMPARE(haveUpdate.at(0).at(0).toString(), QString::fromUtf8(body));
    QCOMPARE(error.count(), 0);
    QCOMPARE(timeout.count(), 0);
}

void TestReleaseCheck::httpErrorIsReported()
{
    VersionServer server;
    server.status = 404;
    // Newer than the local version, so a check that ignored the status would report an update.
    server.body = "1.2.4";
    QVERIFY(server.listen());
    HsReleaseCheck check;
    QSignalSpy haveUpdate(&check, &HsReleaseCheck::haveUpdate);
    QSignalSpy error(&check, &HsReleaseCheck::error);

    check.check(server.url(), QStringLiteral("1.2.3"));
    // The server answers from this thread's event loop, which runs only while the test waits.
    QVERIFY(error.wait(5000));
    QCOMPARE(haveUpdate.count(), 0);
}

void TestReleaseCheck::noAnswerTimesOut()
{
    VersionServer server;
    server.silent = true;
    QVERIFY(server.listen());
    HsReleaseCheck check;
    QCOMPARE(check.timeoutMs(), 15000);
    // The default is checked above; the shorter limit spares the test a wait of 15 seconds.
    check.setTimeoutMs(200);
    QSignalSpy haveUpdate(&check, &HsReleaseCheck::haveUpdate);
    QSignalSpy error(&check, &HsReleaseCheck::error);
    QSignalSpy timeout(&check, &HsReleaseCheck::timeout);
    QSignalSpy replyDone(check.findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished);

    check.check(server.url(), QStringLiteral("1.2.3"));
    QTRY_COMPARE_WITH_TIMEOUT(timeout.count(), 1, 5000);
    // The request is given up; its end is not reported as a failure as well.
    QTRY_COMPARE_WITH_TIMEOUT(replyDone.count(), 1, 5000);
    // Looked at only after the reply has finished, as a late error would otherwise be missed.
    QCOMPARE(error.count(), 0);
    QCOMPARE(haveUpdate.count(), 0);
}

QTEST_GUILESS_MAIN(TestReleaseCheck)
#include "tst_releasecheck.moc"
