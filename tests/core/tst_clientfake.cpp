// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventwait.h"
#include "fakeclock.h"
#include "hsscheduleeditor.h"
#include "hsserverlink.h"
#include "standinserver.h"
#include "timerseam.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {
// Holds all four keys at once, with a time beyond 32 bits and rows for days 1, 2 and 7, none of
// which is the clock's Wednesday.
const QString fullState = QStringLiteral(R"({"appMode": 2, "unblockTime": 5000000000,
    "intervalList": [{"start": 32400, "end": 36000, "days": "12"}, {"start": 0, "end": 60, "days": "7"}],
    "blockList": {"isWhite": true, "sites": ["example.com"]}})");

// The client's echo is compared with this as plain text, so spacing, key order and the final
// newline all have to agree.
QString blockListText(const QJsonObject& object)
{
    return QStringLiteral("blockList-") + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}
} // namespace

class TestClientFake : public QObject {
    Q_OBJECT

private:
    // Wednesday 2026-03-04 12:00, so that today's list comes out the same on any day.
    FakeClock* clock = nullptr;
    // Says what the test wants, including texts the real server never sends.
    StandInServer* server = nullptr;
    HsServerLink* link = nullptr;
    // Takes the rows the link receives and gives it those it sends; a child of the link.
    HsScheduleEditor* editor = nullptr;
    // The schedule's rows, as the scenes see them, stay a sound model whatever the server says.
    QAbstractItemModelTester* rowsTester = nullptr;

    // Waits until the stand-in has received `count` texts in total and nothing more was written.
    bool settle(int count) { return server->settle(count); }

    static QTimer* reconnectTimer(HsServerLink* link)
    {
        return link->findChild<QTimer*>(QStringLiteral("reconnectTimer"));
    }
    // The reconnection's pace is asserted once (retriesOnceASecondWhileDown); elsewhere it only
    // costs time.
    static bool shortenReconnects(HsServerLink* link)
    {
        return shortenTimer(link, QStringLiteral("reconnectTimer"), 10);
    }

private slots:
    void init()
    {
        clock = new FakeClock;
        server = new StandInServer;
        QVERIFY(server->isListening());
        link = new HsServerLink(nullptr, server->url());
        editor = new HsScheduleEditor(link, link);
        rowsTester = new QAbstractItemModelTester(
            editor->intervalModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, link);
        QVERIFY(waitUntil([this] { return link->connected(); }, 5000));
        QVERIFY(settle(1));
        QCOMPARE(server->received().first(), QStringLiteral("client"));
        server->clearReceived();
    }

    void cleanup()
    {
        delete link;
        delete server;
        delete clock;
    }

    void fullStateIsAppliedInOrder()
    {
        editor->intervals()->append(new HsInterval(1, 2, QStringLiteral("3")));
        QStringList events;
        connect(link, &HsServerLink::appModeChanged, this,
            [&events](int mode) { events << QStringLiteral("appMode %1").arg(mode); });
        connect(link, &HsServerLink::unblockTimeChanged, this,
            [&events](qint64 time) { events << QStringLiteral("unblockTime %1").arg(time); });
        connect(editor->intervalModel(), &QAbstractItemModel::rowsInserted, this,
            [&events](const QModelIndex&, int row) { events << QStringLiteral("row %1").arg(row); });
        connect(editor, &HsScheduleEditor::daysToNextBlockChanged, this,
            [&events](int days) { events << QStringLiteral("daysToNextBlock %1").arg(days); });
        connect(link, &HsServerLink::blockListChanged, this, [&events, this] {
            // The mode echo has gone out before the block list is applied.
            events << QStringLiteral("blockList after %1 sent").arg(server->received().size());
        });

        server->send(fullState);
        QVERIFY(waitUntil([this] { return link->blockList().isObject(); }, 5000));
        QVERIFY(settle(2));

        // Today's list is recomputed on the end-time change and again once the rows are in.
        QCOMPARE(events,
            (QStringList { "appMode 2", "daysToNextBlock 0", "daysToNextBlock 7", "unblockTime 5000000000", "row 0",
                "row 1", "daysToNextBlock 0", "daysToNextBlock 4", "blockList after 0 sent" }));

        QCOMPARE(link->appMode(), 2);
        QCOMPARE(link->unblockTime(), Q_INT64_C(5000000000));
        QCOMPARE(editor->intervals()->count(), 2);
        QCOMPARE(editor->intervals()->at(0)->days(), QStringLiteral("12"));
        const QJsonObject blockList { { "isWhite", true }, { "sites", QJsonArray { "example.com" } } };
        QCOMPARE(link->blockList(), QJsonValue(blockList));
        // Echoed in apply order; the block list as Indented JSON.
        QCOMPARE(server->received(), (QStringList { "switchMode-2", blockListText(blockList) }));

        // The same state again: the rows are rebuilt, nothing is echoed.
        server->clearReceived();
        QSignalSpy removed(editor->intervalModel(), &QAbstractItemModel::rowsRemoved);
        server->send(fullState);
        QVERIFY(waitUntil([&removed] { return removed.count() == 1; }, 5000));
        QVERIFY(settle(0));
    }

    // The columns give the manager's state after the text, starting from the one empty interval
    // that receivedMessages() adds. So 1 row means that the schedule was left alone, and 0 that an
    // empty one replaced it. For daysToNextBlock, -1 means that nothing was recomputed, and 0 that
    // it was, with no block ahead.
    void receivedMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("appMode");
        QTest::addColumn<qint64>("unblockTime");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QJsonValue>("blockList");
        QTest::addColumn<int>("daysToNextBlock");
        QTest::addColumn<QStringList>("sent");

        // Null is the block list before one was applied. An empty object is a different value, and
        // setting it counts as a change.
        const QJsonValue null;
        const QJsonValue empty { QJsonObject() };
        QTest::newRow("not JSON") << "hello" << 0 << qint64(0) << 1 << null << -1 << QStringList {};
        QTest::newRow("JSON array") << "[1, 2]" << 0 << qint64(0) << 1 << null << -1 << QStringList {};
        QTest::newRow("unknown keys") << R"({"mode": 1})" << 0 << qint64(0) << 1 << null << -1 << QStringList {};
        // Unchanged: no signal, so today's list is not recomputed either.
        QTest::newRow("unblockTime 0 while 0")
            << R"({"unblockTime": 0})" << 0 << qint64(0) << 1 << null << -1 << QStringList {};
        // The new end time triggers a recomputation, which takes the days from -1 to 0 because the
        // one row has no weekdays. Nothing is sent back: a received time is not echoed, in
        // contrast to the mode in the next row.
        QTest::newRow("unblockTime beyond 2038")
            << R"({"unblockTime": 2524608000})" << 0 << qint64(2524608000) << 1 << null << 0 << QStringList {};
        QTest::newRow("mode from the server is echoed")
            << R"({"appMode": 1})" << 1 << qint64(0) << 1 << null << -1 << QStringList { "switchMode-1" };
        QTest::newRow("empty interval list")
            << R"({"intervalList": []})" << 0 << qint64(0) << 0 << null << 0 << QStringList {};
        // Each key is applied with its fallback. Mode 0 and time 0 are already held, so they bring
        // no signal and no echo. The interval list becomes empty, and the block list goes from
        // null to an empty object, which is a change and is echoed.
        QTest::newRow("wrong types") << R"({"appMode": "2", "unblockTime": 1.5, "intervalList": {}, "blockList": [1]})"
                                     << 0 << qint64(0) << 0 << empty << 0 << QStringList { "blockList-{\n}\n" };
        // 2 to the power of 32 does not fit an int and is read as 0, the mode already held, so
        // nothing changes and nothing is sent.
        QTest::newRow("mode out of range")
            << R"({"appMode": 4294967296})" << 0 << qint64(0) << 1 << null << -1 << QStringList {};
        QTest::newRow("count message") << "extensionCount-3" << 0 << qint64(0) << 1 << null << -1 << QStringList {};
    }

    void receivedMessages()
    {
        QFETCH(QString, text);
        QFETCH(int, appMode);
        QFETCH(qint64, unblockTime);
        QFETCH(int, rows);
        QFETCH(QJsonValue, blockList);
        QFETCH(int, daysToNextBlock);
        QFETCH(QStringList, sent);

        editor->addEmptyInterval();
        QSignalSpy unblockSpy(link, &HsServerLink::unblockTimeChanged);
        QSignalSpy count(link, &HsServerLink::extensionCountChanged);
        server->send(text);
        // A count message that follows shows that the text was handled.
        server->send(QStringLiteral("extensionCount-7"));
        QVERIFY(waitUntil([this] { return link->extensionCount() == 7; }, 5000));

        QCOMPARE(link->appMode(), appMode);
        QCOMPARE(link->unblockTime(), unblockTime);
        QCOMPARE(unblockSpy.count(), unblockTime != 0 ? 1 : 0);
        QCOMPARE(editor->intervals()->count(), rows);
        QCOMPARE(link->blockList(), blockList);
        QCOMPARE(editor->daysToNextBlock(), daysToNextBlock);
        QVERIFY(settle(int(sent.size())));
        QCOMPARE(server->received(), sent);
    }

    void extensionCount_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("emitted");
        QTest::addColumn<int>("count");
        QTest::newRow("three") << QStringList { "extensionCount-3" } << QList<int> { 3 } << 3;
        // The second, equal count changes nothing and so is not announced.
        QTest::newRow("three twice") << QStringList { "extensionCount-3", "extensionCount-3" } << QList<int> { 3 } << 3;
        // An empty number reads as 0. After a 3 this is a real change, so the 0 is announced too.
        QTest::newRow("nothing after the prefix")
            << QStringList { "extensionCount-3", "extensionCount-" } << QList<int> { 3, 0 } << 0;
        QTest::newRow("not a number") << QStringList { "extensionCount-2", "extensionCount-two" } << QList<int> { 2, 0 }
                                      << 0;
        // With a character in front the text is neither a count message nor JSON, so it has no
        // effect.
        QTest::newRow("prefix only at the start") << QStringList { "xextensionCount-3" } << QList<int> {} << 0;
    }

    void extensionCount()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, emitted);
        QFETCH(int, count);
        QSignalSpy spy(link, &HsServerLink::extensionCountChanged);
        QSignalSpy mode(link, &HsServerLink::appModeChanged);
        for (const QString& text : texts)
            server->send(text);
        // A mode change after them shows that they were all handled.
        server->send(QStringLiteral(R"({"appMode": 1})"));
        QVERIFY(waitUntil([&mode] { return mode.count() == 1; }, 5000));
        QList<int> seen;
        for (const QList<QVariant>& arguments : std::as_const(spy))
            seen << arguments.at(0).toInt();
        QCOMPARE(seen, emitted);
        QCOMPARE(link->extensionCount(), count);
    }

    // Which browsers the extensions run in: what the server last said, and nothing once the link
    // drops (a server started anew tells of no browser until an extension connects to it).
    void extensionBrowsers()
    {
        QSignalSpy spy(link, &HsServerLink::extensionBrowsersChanged);
        server->send(QStringLiteral(R"(extensionBrowsers-{"chrome":1,"firefox":2,"odd":"x"})"));
        QVERIFY(waitUntil([&spy] { return spy.count() == 1; }, 5000));
        const QVariantMap told { { QStringLiteral("chrome"), 1 }, { QStringLiteral("firefox"), 2 } };
        QCOMPARE(link->extensionBrowsers(), told);
        // Not taken for a state text either.
        QCOMPARE(link->appMode(), 0);
        server->send(QStringLiteral(R"(extensionBrowsers-{"firefox":2,"chrome":1})"));
        server->send(QStringLiteral(R"({"appMode": 1})"));
        QVERIFY(waitUntil([this] { return link->appMode() == 1; }, 5000));
        QCOMPARE(spy.count(), 1);

        QVERIFY(shortenReconnects(link));
        server->closeClients();
        QVERIFY(waitUntil([&spy] { return spy.count() == 2; }, 5000));
        QCOMPARE(link->extensionBrowsers(), QVariantMap());
        QVERIFY(waitUntil([this] { return link->connected(); }, 5000));
    }

    void setters()
    {
        QSignalSpy mode(link, &HsServerLink::appModeChanged);
        QVERIFY(link->set_appMode(2));
        QVERIFY(!link->set_appMode(2));
        QVERIFY(link->set_appMode(1));
        QCOMPARE(mode.count(), 2);
        QCOMPARE(mode.at(1).at(0).toInt(), 1);

        QSignalSpy time(link, &HsServerLink::unblockTimeChanged);
        QVERIFY(link->set_unblockTime(Q_INT64_C(4102444800)));
        QVERIFY(!link->set_unblockTime(Q_INT64_C(4102444800)));
        QCOMPARE(time.count(), 1);
        QCOMPARE(time.at(0).at(0).value<qint64>(), Q_INT64_C(4102444800));
        QCOMPARE(link->property("unblockTime").value<qint64>(), Q_INT64_C(4102444800));

        const QJsonObject list { { "isWhite", false }, { "sites", QJsonArray { "a.example" } } };
        QVERIFY(link->set_blockList(QJsonValue(list)));
        QVERIFY(!link->set_blockList(QJsonValue(list)));

        // Each change sends; an unchanged value sends nothing. The end time is never sent by its setter.
        QVERIFY(settle(3));
        QCOMPARE(server->received(), (QStringList { "switchMode-2", "switchMode-1", blockListText(list) }));
    }

    // Whether the list names a site, whatever shape the server or a page gave it.
    void hasSites_data()
    {
        QTest::addColumn<QJsonValue>("blockList");
        QTest::addColumn<bool>("hasSites");
        QTest::newRow("sites") << QJsonValue(QJsonObject { { "sites", QJsonArray { "a.example" } } }) << true;
        QTest::newRow("no sites") << QJsonValue(QJsonObject { { "sites", QJsonArray() } }) << false;
        QTest::newRow("no key") << QJsonValue(QJsonObject { { "isWhite", true } }) << false;
        QTest::newRow("not a list") << QJsonValue(QJsonObject { { "sites", "a.example" } }) << false;
        QTest::newRow("an array") << QJsonValue(QJsonArray { 1 }) << false;
        QTest::newRow("null") << QJsonValue() << false;
    }

    void hasSites()
    {
        QFETCH(QJsonValue, blockList);
        QFETCH(bool, hasSites);
        QVERIFY(!link->hasSites());
        QSignalSpy changed(link, &HsServerLink::hasSitesChanged);
        link->set_blockList(blockList);
        QCOMPARE(link->hasSites(), hasSites);
        QCOMPARE(changed.count(), hasSites ? 1 : 0);
        // A list without sites after one with them.
        link->set_blockList(QJsonValue(QJsonObject { { "sites", QJsonArray() } }));
        QVERIFY(!link->hasSites());
        QCOMPARE(changed.count(), hasSites ? 2 : 0);
    }

    void sends()
    {
        link->sendBlock(0);
        link->sendBlock(Q_INT64_C(5000000000));
        link->sendAppMode();
        link->sendBlockList();
        editor->intervals()->append(new HsInterval(32400, 36000, QStringLiteral("15")));
        editor->addEmptyInterval();
        QSignalSpy days(editor, &HsScheduleEditor::daysToNextBlockChanged);
        editor->sendIntervals();
        // Today's list is recomputed before the schedule goes out.
        QVERIFY(days.count() > 0);
        QVERIFY(settle(5));
        QCOMPARE(server->received(),
            (QStringList { "block-0", "block-5000000000", "switchMode-0", "blockList-{\n}\n",
                R"(intervals-[{"days":"15","end":36000,"start":32400},{"days":"","end":86400,"start":43200}])" }));
    }

    void reconnectsAfterTheServerCloses()
    {
        QTimer* timer = reconnectTimer(link);
        QVERIFY(shortenReconnects(link));
        QVERIFY(!timer->isActive());

        QSignalSpy connectedSpy(link, &HsServerLink::connectedChanged);
        server->closeClients();
        QVERIFY(waitUntil([&connectedSpy] { return connectedSpy.count() == 1; }, 5000));
        QCOMPARE(connectedSpy.at(0).at(0).toBool(), false);
        QVERIFY(timer->isActive());

        // Sent while down: dropped and not repeated later.
        link->sendBlock(42);

        QVERIFY(waitUntil([this] { return link->connected(); }, 5000));
        QCOMPARE(server->connections(), 2);
        QVERIFY(!timer->isActive());
        QVERIFY(settle(1));
        QCOMPARE(server->received(), QStringList { "client" });
    }

    void retriesOnceASecondWhileDown()
    {
        delete link;
        server->stop();

        // One attempt at construction, then one each time the repeating one-second timer fires.
        link = new HsServerLink(nullptr, server->url());
        QTimer* timer = reconnectTimer(link);
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!timer->isSingleShot());
        QVERIFY(shortenReconnects(link));
        QSignalSpy ticks(timer, &QTimer::timeout);
        QSignalSpy connectedSpy(link, &HsServerLink::connectedChanged);
        QVERIFY(waitUntil([&ticks] { return ticks.count() >= 3; }, 5000));
        QVERIFY(!link->connected());
        QCOMPARE(connectedSpy.count(), 0);

        server->clearReceived();
        QVERIFY(server->start());
        QVERIFY(waitUntil([this] { return link->connected(); }, 5000));
        QVERIFY(settle(1));
        QCOMPARE(server->received(), QStringList { "client" });
    }

    void retriesWhenThePortHoldsNoWebSocketServer()
    {
        // Something else answers on the port and refuses the upgrade.
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost));
        int accepted = 0;
        connect(&other, &QTcpServer::newConnection, this, [&other, &accepted] {
            while (QTcpSocket* socket = other.nextPendingConnection()) {
                ++accepted;
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        delete link;
        link = new HsServerLink(nullptr, QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(other.serverPort())));
        QVERIFY(shortenReconnects(link));
        QVERIFY(waitUntil([&accepted] { return accepted >= 3; }, 5000));
        QVERIFY(!link->connected());
    }
};

QTEST_GUILESS_MAIN(TestClientFake)
#include "tst_clientfake.moc"
