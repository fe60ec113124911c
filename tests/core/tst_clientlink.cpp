// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventwait.h"
#include "hsprotocol.h"
#include "hsscheduleeditor.h"
#include "hsserverlink.h"
#include "serverprocess.h"
#include "timerseam.h"
#include "wspeer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The GUI's link against the real hushwell-server binary in a throw-away home.
class TestClientLink : public QObject {
    Q_OBJECT

private:
    // Far beyond 2038, and in Pomodoro mode so that the server's schedule check leaves it alone.
    static constexpr qint64 farEnd = Q_INT64_C(9000000000);

    // Shared by the rules file, the mirror checks and the other program's command. The second site
    // is Cyrillic, so the comparisons also cover text that takes more than one byte per character
    // in UTF-8.
    static QJsonObject blockList()
    {
        return { { "isWhite", false }, { "sites", QJsonArray { "example.com", "пример.рф" } } };
    }

    // Must be written before the server starts, as the tests do, so that the first state a link
    // receives is known. The two intervals are what startupExchange sees as "rows 1" and "rows 2",
    // and what reconnectsAfterRestart counts after the loss.
    static QByteArray rules()
    {
        const QJsonObject state {
            { "appMode", 2 },
            { "unblockTime", farEnd },
            { "blockList", blockList() },
            { "intervalList",
                QJsonArray { QJsonObject { { "start", 32400 }, { "end", 36000 }, { "days", "12" } },
                    QJsonObject { { "start", 0 }, { "end", 600 }, { "days", "7" } } } },
        };
        return QJsonDocument(state).toJson();
    }

    // True if a cut after the first 512 KiB of the encoded command would split a character. UTF-8
    // continuation bytes have the bits 10xxxxxx: "п" is D0 BF, and BF & C0 gives 80 (true), while
    // D0 & C0 gives C0 (false). The command must be longer than 524288 bytes, because at() needs a
    // valid index.
    static bool cutsInsideCharacter(const QJsonObject& list)
    {
        const QByteArray command = HsProtocol::blockListCommand(list).toUtf8();
        return (uchar(command.at(512 * 1024)) & 0xC0) == 0x80;
    }

    // Reads and parses the file afresh on each call, so it can be polled inside waitUntil. Text
    // that does not parse gives an empty object, which makes a poll go on waiting instead of
    // failing.
    static QJsonObject rulesOf(const ServerProcess& server)
    {
        return QJsonDocument::fromJson(server.readRulesFile()).object();
    }

    // The protocol texts the server logged as received, in order (it logs each one quoted).
    static QStringList received(const ServerProcess& server)
    {
        // Anchored at the opening quote, so other log lines are left out. Only the beginning of
        // the text is matched; whatever follows the prefix stays in the line.
        static const QRegularExpression protocolText(
            QStringLiteral("^\"(client|extension|switchMode-|blockList-|block-|intervals-)"));
        QStringList texts;
        for (const QString& line : server.output().split(QLatin1Char('\n'))) {
            // The quotes stay in the kept line, which is why the expected texts in the tests carry
            // escaped quotes.
            if (protocolText.match(line).hasMatch())
                texts << line;
        }
        return texts;
    }

private slots:
    void startupExchange()
    {
        ServerProcess server;
        QVERIFY(server.writeRulesFile(rules()));
        QVERIFY(server.start());

        HsServerLink link;
        HsScheduleEditor editor(&link);
        // One list for all four signals, so that their order relative to each other can be
        // compared. The connections are made before the first wait, while no network event has
        // been handled yet.
        QStringList events;
        connect(&link, &HsServerLink::appModeChanged, this,
            [&events](int mode) { events << QStringLiteral("appMode %1").arg(mode); });
        connect(&link, &HsServerLink::unblockTimeChanged, this,
            [&events](qint64 time) { events << QStringLiteral("unblockTime %1").arg(time); });
        connect(editor.intervalModel(), &HsObjectListModelBase::countChanged, this,
            [&events, &editor] { events << QStringLiteral("rows %1").arg(editor.intervalModel()->count()); });
        connect(&link, &HsServerLink::blockListChanged, this, [&events] { events << QStringLiteral("blockList"); });

        QVERIFY(waitUntil([&] { return link.connected(); }));
        // The block list is the last part of the state to arrive, so an object here means that the
        // mode, the end time and the intervals are already in.
        QVERIFY(waitUntil([&] { return link.blockList().isObject(); }));
        // An exact comparison: a repeated signal or another order fails too. The model reports its
        // count after each interval, hence two "rows" lines for two intervals.
        QCOMPARE(events,
            (QStringList {
                "appMode 2", QStringLiteral("unblockTime %1").arg(farEnd), "rows 1", "rows 2", "blockList" }));
        QCOMPARE(link.unblockTime(), farEnd);
        QCOMPARE(link.blockList(), QJsonValue(blockList()));
        QCOMPARE(editor.intervals()->at(0)->days(), QStringLiteral("12"));
        QCOMPARE(link.extensionCount(), 0);

        // "client" first, then the echo of the differing mode, then the received block list.
        QVERIFY(server.waitForOutput(QStringLiteral("\"blockList-")));
        // The log is in order of receipt, so once the block list line is there, the two texts
        // before it are there as well.
        const QStringList texts = received(server);
        // Guards the at() calls below and shows the whole server log if a text is missing.
        QVERIFY2(texts.size() >= 3, qPrintable(server.output()));
        QCOMPARE(texts.at(0), QStringLiteral("\"client\""));
        QCOMPARE(texts.at(1), QStringLiteral("\"switchMode-2\""));
        QVERIFY(texts.at(2).startsWith(QStringLiteral("\"blockList-{")));
        // The echo changes nothing on the server.
        QCOMPARE(rulesOf(server).value("blockList"), QJsonValue(blockList()));
        QCOMPARE(rulesOf(server).value("unblockTime").toInteger(), farEnd);
    }

    void extensionCountFollowsTheServer()
    {
        ServerProcess server;
        QVERIFY(server.start());
        HsServerLink link;
        QVERIFY(waitUntil([&] { return link.connected(); }));

        WsPeer extension;
        QVERIFY(extension.open());
        // The peer is counted after it names itself with this text. The link under test is
        // connected as well, but does not add to the count.
        extension.send(QStringLiteral("extension"));
        QVERIFY(waitUntil([&] { return link.extensionCount() == 1; }));
        QCOMPARE(link.extensionCount(), 1);
        extension.close();
        QVERIFY(waitUntil([&] { return link.extensionCount() == 0; }));
        QCOMPARE(link.extensionCount(), 0);
    }

    // Another local program (hushwellctl) changes the mode and the list: the mirror follows, and
    // its echo changes nothing.
    void followsAnotherProgram()
    {
        ServerProcess server;
        QVERIFY(server.start());
        HsServerLink link;
        // The server's first state has to be in before the other program speaks; otherwise it
        // could arrive later and be mistaken for the change, or hide it.
        QVERIFY(waitUntil([&] { return link.connected() && link.blockList().isObject(); }));

        WsPeer other;
        QVERIFY(other.open());
        other.send(QStringLiteral("switchMode-2"));
        other.send(HsProtocol::blockListCommand(blockList()));
        QVERIFY(waitUntil([&] { return link.appMode() == 2 && link.blockList() == QJsonValue(blockList()); }));
        QVERIFY(link.hasSites());
        // One of the two is the other program's command, the second is the link's echo of the mode
        // it was told.
        QVERIFY(waitUntil([&] { return received(server).count(QStringLiteral("\"switchMode-2\"")) == 2; }));
        // Saved a moment after the change.
        QVERIFY(waitUntil([&] {
            // Both values are taken from one reading of the file, so they belong to the same saved
            // state.
            const QJsonObject rules = rulesOf(server);
            return rules.value("appMode").toInt() == 2 && rules.value("blockList") == QJsonValue(blockList());
        }));
    }

    void sendsReachTheServer()
    {
        ServerProcess server;
        QVERIFY(server.writeRulesFile(rules()));
        QVERIFY(server.start());
        HsServerLink link;
        HsScheduleEditor editor(&link);
        QVERIFY(waitUntil([&] { return link.blockList().isObject(); }));

        WsPeer extension;
        QVERIFY(extension.open());
        extension.send(QStringLiteral("extension"));
        // Naming itself brings the extension one text at once. It is taken out here so that each
        // later waitForTexts(1) waits for a new one.
        QVERIFY(extension.waitForTexts(1));
        extension.takeTexts();

        // End the block: extensions get the empty text, the mirror follows the push.
        link.sendBlock(0);
        QVERIFY(extension.waitForTexts(1));
        // One text that is empty, not an empty list of texts: the extension must be told that the
        // block ended.
        QCOMPARE(extension.takeTexts(), QStringList { QString() });
        QVERIFY(waitUntil([&] { return link.unblockTime() == qint64(0); }));
        QCOMPARE(link.unblockTime(), qint64(0));

        // A block beyond 32 bits goes out whole and comes back whole.
        link.sendBlock(farEnd);
        QVERIFY(extension.waitForTexts(1));
        // The extension receives the bare JSON of the block list, without the command prefix that
        // the server gets from a GUI.
        QCOMPARE(QJsonDocument::fromJson(extension.takeTexts().first().toUtf8()).object(), blockList());
        QVERIFY(waitUntil([&] { return link.unblockTime() == farEnd; }));
        QCOMPARE(link.unblockTime(), farEnd);
        QVERIFY(waitUntil([&] { return rulesOf(server).value("unblockTime").toInteger() == farEnd; }));
        QCOMPARE(rulesOf(server).value("unblockTime").toInteger(), farEnd);

        QVERIFY(link.set_appMode(0));
        // The default of -1 keeps a missing key or an unparsed file from passing as mode 0.
        QVERIFY(waitUntil([&] { return rulesOf(server).value("appMode").toInt(-1) == 0; }));
        QCOMPARE(rulesOf(server).value("appMode").toInt(-1), 0);

        const QJsonObject whiteList { { "isWhite", true }, { "sites", QJsonArray { "allowed.example" } } };
        QVERIFY(link.set_blockList(QJsonValue(whiteList)));
        QVERIFY(waitUntil([&] { return rulesOf(server).value("blockList").toObject() == whiteList; }));
        QCOMPARE(rulesOf(server).value("blockList").toObject(), whiteList);

        // Removes the two intervals that came from the rules file. The expected array then holds a
        // single entry, which shows that sending replaces the server's list and does not add to
        // it.
        editor.intervals()->clear();
        editor.addEmptyInterval();
        editor.intervals()->at(0)->set_days(QStringLiteral("135"));
        editor.sendIntervals();
        // Only the days were set above; the start and the end are the ones addEmptyInterval gives
        // a new row.
        const QJsonArray intervals { QJsonObject { { "start", 43200 }, { "end", 86400 }, { "days", "135" } } };
        QVERIFY(waitUntil([&] { return rulesOf(server).value("intervalList").toArray() == intervals; }));
        QCOMPARE(rulesOf(server).value("intervalList").toArray(), intervals);
    }

    // A long list of non-Latin sites, more than one of Qt's 512 KiB frames: it reaches the
    // server whole, and comes back whole to the next GUI and after a restart.
    void longNonLatinList()
    {
        ServerProcess server;
        QVERIFY(server.start());
        HsServerLink link;
        QVERIFY(waitUntil([&] { return link.blockList().isObject(); }));
        // Created once the link is up, so an empty spy at the end means that the long message
        // never cost the connection.
        QSignalSpy disconnected(&link, &HsServerLink::connectedChanged);

        QJsonArray sites;
        // Each site takes at least 45 bytes in UTF-8, so 14000 of them give at least 630000 bytes,
        // well over 524288. That also keeps the index in cutsInsideCharacter valid.
        for (int n = 0; n < 14000; ++n)
            sites.append(QStringLiteral("сайт-%1.пример.рф/страница").arg(n));
        // A first site whose length puts the byte at 512 KiB, where Qt cuts, inside a character.
        QJsonObject list;
        // The empty list makes the first pass run without asking cutsInsideCharacter, whose index
        // would be out of range for so short a command. Each added "z" pushes the following text
        // on by one byte, until a continuation byte stands at the cut.
        for (QString first = QStringLiteral("ж"); list.isEmpty() || !cutsInsideCharacter(list);
             first += QLatin1Char('z')) {
            // A fresh copy per pass, so that earlier attempts at the first site do not pile up in
            // the list.
            QJsonArray withFirst = sites;
            withFirst.prepend(first + QStringLiteral(".рф"));
            list = { { "isWhite", false }, { "sites", withFirst } };
        }
        QVERIFY(HsProtocol::blockListCommand(list).toUtf8().size() > 512 * 1024);
        QVERIFY(link.set_blockList(QJsonValue(list)));
        QVERIFY(waitUntil([&] { return rulesOf(server).value("blockList").toObject() == list; }, 20000));
        QVERIFY(disconnected.isEmpty());

        // Back to a GUI, in one message it can read.
        HsServerLink second;
        QVERIFY(waitUntil([&] { return second.blockList().toObject() == list; }, 20000));
        // Stopping and starting the same server object keeps its home, so the third link gets the
        // list from the saved rules.
        server.stop();
        QVERIFY(server.start());
        HsServerLink third;
        QVERIFY(waitUntil([&] { return third.blockList().toObject() == list; }, 20000));
    }

    void reconnectsAfterRestart()
    {
        ServerProcess server;
        QVERIFY(server.writeRulesFile(rules()));
        QVERIFY(server.start());
        HsServerLink link;
        HsScheduleEditor editor(&link);
        // Connected, and the full state has arrived.
        QVERIFY(waitUntil([&] { return link.blockList().isObject(); }));
        // The timer is private to the link and is reached by its object name; renaming it there
        // breaks this test and serverAbsentAtStart.
        auto* timer = link.findChild<QTimer*>(QStringLiteral("reconnectTimer"));
        QVERIFY(timer);
        // The pace is the stand-in tests' to assert.
        QVERIFY(shortenTimer(&link, QStringLiteral("reconnectTimer"), 10));

        server.stop();
        QVERIFY(waitUntil([&] { return !link.connected(); }));
        QVERIFY(timer->isActive());
        // The mirror survives the loss.
        QCOMPARE(link.unblockTime(), farEnd);
        // The editor's rows are kept as well, so a lost connection does not empty the schedule on
        // screen.
        QCOMPARE(editor.intervals()->count(), 2);

        // Lost while down; the server's state will overwrite the mirror.
        QVERIFY(link.set_appMode(1));
        QSignalSpy ticks(timer, &QTimer::timeout);
        // Two ticks, not one: the timer has to go on after an attempt that failed.
        QVERIFY(waitUntil([&] { return ticks.count() >= 2; }));
        QVERIFY(!link.connected());

        QVERIFY(server.start());
        QVERIFY(waitUntil([&] { return link.connected(); }));
        // The mirror held 1 from the lost call, so reaching 2 proves that the server's state
        // replaced it.
        QVERIFY(waitUntil([&] { return link.appMode() == 2; }));
        QCOMPARE(link.appMode(), 2);
        QVERIFY(!timer->isActive());
        QVERIFY(server.waitForOutput(QStringLiteral("\"switchMode-2\"")));
        QCOMPARE(received(server).first(), QStringLiteral("\"client\""));
        // The mode set while the server was down is not sent again after the reconnection.
        QCOMPARE(rulesOf(server).value("appMode").toInt(), 2);
    }

    void serverAbsentAtStart()
    {
        HsServerLink link;
        auto* timer = link.findChild<QTimer*>(QStringLiteral("reconnectTimer"));
        QVERIFY(timer);
        QVERIFY(shortenTimer(&link, QStringLiteral("reconnectTimer"), 10));
        QSignalSpy ticks(timer, &QTimer::timeout);
        QSignalSpy connectedSpy(&link, &HsServerLink::connectedChanged);
        QVERIFY(waitUntil([&] { return ticks.count() >= 2; }));
        // Failed attempts leave the link disconnected as before, and that is no change to report.
        QCOMPARE(connectedSpy.count(), 0);

        ServerProcess server;
        QVERIFY(server.start());
        QVERIFY(waitUntil([&] { return link.connected(); }));
        QVERIFY(server.waitForOutput(QStringLiteral("\"client\"")));
        QCOMPARE(received(server).first(), QStringLiteral("\"client\""));
    }
};

// Runs with a QCoreApplication, so the test needs an event loop but no display.
QTEST_GUILESS_MAIN(TestClientLink)
#include "tst_clientlink.moc"
