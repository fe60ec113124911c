// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventwait.h"
#include "hsserverlink.h"
#include "rawwsserver.h"
#include "testfiles.h"
#include "timerseam.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {
constexpr qint64 megabyte = 1024 * 1024;

// This process's resident memory now, in bytes.
qint64 residentBytes()
{
    for (const QByteArray& line : TestFiles::read(QStringLiteral("/proc/self/status")).split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

QByteArray stateText(const QString& site)
{
    const QJsonObject blockList { { QStringLiteral("isWhite"), false },
        { QStringLiteral("sites"), QJsonArray { site } } };
    return QJsonDocument(QJsonObject { { QStringLiteral("blockList"), blockList } }).toJson(QJsonDocument::Compact);
}
} // namespace

// The server link against a hostile stand-in on a free port: whatever it sends, the link takes
// no more than the largest state the server makes, and drops a server that floods it.
class TestClientLimits : public QObject {
    Q_OBJECT

private slots:
    void floodingServerIsDropped_data()
    {
        QTest::addColumn<QByteArray>("start");
        // Written again and again until the link is dropped.
        QTest::addColumn<QByteArray>("repeat");

        const QByteArray chunk(megabyte, 'x');
        QTest::newRow("fragments without end")
            << RawWsServer::frame(0x1, false, chunk) << RawWsServer::frame(0x0, false, chunk);
        QTest::newRow("one frame of 300 MB") << RawWsServer::frame(0x1, true, QByteArray(), 300 * megabyte) << chunk;
        QTest::newRow("states without end") << QByteArray()
                                            << RawWsServer::frame(0x1, true, R"({"unblockTime": 4000000000})")
                + RawWsServer::frame(0x1, true, R"({"unblockTime": 0})");
        // Each echoed back as the link's block-list command, which this server never reads.
        QTest::newRow("large states without end")
            << QByteArray()
            << RawWsServer::frame(0x1, true, stateText(QString(2 * megabyte, QLatin1Char('a'))))
                + RawWsServer::frame(0x1, true, stateText(QString(2 * megabyte, QLatin1Char('b'))));
        // Each answered with a pong, which this server never reads.
        QTest::newRow("pings without end") << QByteArray() << RawWsServer::frame(0x9, true, QByteArray(125, 'p'));
    }

    void floodingServerIsDropped()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, repeat);
        RawWsServer server;
        HsServerLink link(nullptr, server.url());
        QVERIFY(shortenTimer(&link, QStringLiteral("reconnectTimer"), 10));
        QVERIFY(waitUntil([&] { return link.connected() && server.client(); }));
        const QPointer<QTcpSocket> client = server.client();
        const qint64 before = residentBytes();
        // The link may be open again by the time anyone looks: its drop is seen here.
        QSignalSpy links(&link, &HsServerLink::connectedChanged);
        const auto dropped = [&links] {
            return std::any_of(
                links.cbegin(), links.cend(), [](const QList<QVariant>& change) { return !change.first().toBool(); });
        };

        // The server writes as fast as the link reads, up to a quarter of a gigabyte.
        const qint64 limit = 8 * HsServerLink::maxIncomingBytes;
        qint64 written = client->write(start);
        qint64 grown = 0;
        QElapsedTimer clock;
        clock.start();
        while (client && !dropped() && written < limit && clock.elapsed() < 30000) {
            while (client->bytesToWrite() < 4 * megabyte && written < limit)
                written += client->write(repeat);
            grown = qMax(grown, residentBytes() - before);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const QString figures
            = QStringLiteral("%1 MB written, memory grew by %2 MB").arg(written / megabyte).arg(grown / megabyte);
        QVERIFY2(waitUntil(dropped, 10000), qPrintable(figures));
        QVERIFY2(written < 4 * HsServerLink::maxIncomingBytes, qPrintable(figures));
        QVERIFY2(grown < 4 * HsServerLink::maxIncomingBytes, qPrintable(figures));

        // A second later the link is opened again, as after any loss.
        QVERIFY(waitUntil([&] { return server.connections() == 2 && link.connected(); }));
    }

    // The largest state the server makes arrives whole, in one frame as the server sends it,
    // and the link stays; one byte more is refused, and the link is opened again.
    void largestStateIsTaken()
    {
        RawWsServer server;
        HsServerLink link(nullptr, server.url());
        QVERIFY(waitUntil([&] { return link.connected() && server.client(); }));
        const QString site(int(HsServerLink::maxIncomingBytes - stateText(QString()).size()), QLatin1Char('s'));
        const QByteArray state = stateText(site);
        QCOMPARE(state.size(), HsServerLink::maxIncomingBytes);
        server.client()->write(RawWsServer::frame(0x1, true, state));
        QVERIFY(waitUntil([&] { return link.hasSites(); }, 30000));
        QCOMPARE(link.blockList()[QStringLiteral("sites")][0].toString().size(), site.size());
        runEventsFor(200);
        QVERIFY(link.connected());
        QCOMPARE(server.connections(), 1);

        QTest::ignoreMessage(QtDebugMsg,
            QRegularExpression(QStringLiteral("a message of more than %1 bytes").arg(HsServerLink::maxIncomingBytes)));
        server.client()->write(RawWsServer::frame(0x1, true, stateText(site + QLatin1Char('t'))));
        QVERIFY(waitUntil([&] { return server.connections() == 2 && link.connected(); }, 10000));
        QCOMPARE(link.blockList()[QStringLiteral("sites")][0].toString().size(), site.size());
    }
};

QTEST_GUILESS_MAIN(TestClientLimits)
#include "tst_clientlimits.moc"
