// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The once-a-second check, driven by a fake clock on an in-process server; what matters is what
// the extension and the GUI connected to it are told.
#include "fakeclock.h"
#include "hsrulesstore.h"
#include "hsserver.h"
#include "wspeer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

namespace {
// The rules as a test writes them, in compact form. The same list reaches the extension indented,
// which is why pushes are compared with sitesJson and not with this text.
const QString sites = QStringLiteral(R"({"isWhite":false,"sites":["a.com"]})");
const QString sitesJson = QString::fromUtf8(QJsonDocument::fromJson(sites.toUtf8()).toJson(QJsonDocument::Indented));
const QTimeZone utc("UTC");

// The exact text the GUI gets, down to the four spaces and the final newline. It is compared as a
// string, so a change in the server's JSON layout fails these tests too.
QString unblockTimeMessage(qint64 time)
{
    return QStringLiteral("{\n    \"unblockTime\": %1\n}\n").arg(time);
}

// Global because a Qt message handler is a plain function and can carry no state. Rig::up()
// empties it, so a test finds the lines logged since its own rig came up.
QStringList logLines;
QtMessageHandler previousHandler = nullptr;
// Records the line and then hands it on, so messages still appear in the test output.
void recordLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    logLines << message;
    previousHandler(type, context, message);
}

// March 2026 starts on a Sunday, so day 2 is a Monday, 4 a Wednesday, 6 a Friday and 8 a Sunday.
// The schedules number the days from 1 for Monday to 7 for Sunday, which makes at(4, ...) a day
// "3".
QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), utc);
}

// A server on a free port with a GUI and an extension connected, its clock under the test's control.
struct Rig {
    // The order of these members matters. The fake clock is in place before the server is built
    // and is destroyed after it, and the folder must exist before the server, whose constructor
    // takes its path.
    FakeClock clock;
    QTemporaryDir dir;
    HsServer server;
    WsPeer gui;
    WsPeer extension;

    // Port 0 lets the system pick a free port. Nothing listens until up() is called.
    explicit Rig(const QDateTime& local, const QTimeZone& zone = utc)
        : clock(local, zone)
        , server(nullptr, 0, dir.path() + QStringLiteral("/"))
    { }

    // Starts the server, connects both peers and throws away what they are greeted with, so a test
    // begins with empty inboxes and an empty log. It returns false at the first step that fails,
    // so call it inside QVERIFY before using the rig.
    bool up()
    {
        if (!server.start())
            return false;
        // Checks run only when the test calls them.
        server.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->stop();
        // The port is known only after start(), since the constructor asked for any free one.
        const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort());
        if (!gui.open(url) || !extension.open(url))
            return false;
        gui.send(QStringLiteral("client"));
        extension.send(QStringLiteral("extension"));
        // Once it has named itself, the GUI is sent three texts and the extension one. Both must
        // have arrived before the inboxes are emptied, or a late greeting would be taken for a
        // push caused by the test.
        if (!gui.waitForTexts(3) || !extension.waitForTexts(1))
            return false;
        gui.takeTexts();
        extension.takeTexts();
        logLines.clear();
        return true;
    }

    HsRulesStore& rules() { return *server.rulesStore(); }
    qint64 now() const { return clock.utcSecs(); }
    // Midnight of the clock's current local day, in epoch seconds. Schedules count from here:
    // 61200 is 17 * 3600, so localMidnight() + 61200 is 17:00 local time. It follows the clock's
    // date and zone, so call it after a jump or zone change to get the new day's value.
    qint64 localMidnight() const
    {
        return QDateTime(clock.localDate(), QTime(0, 0), clock.timeZone()).toSecsSinceEpoch();
    }

    // Everything the server has sent so far, in order: a pong comes back behind it.
    static QStringList received(WsPeer& peer)
    {
        // The spy must exist before the ping goes out, or it could miss the pong.
        QSignalSpy pong(&peer.socket(), &QWebSocket::pong);
        peer.socket().ping();
        // On a timeout the marker text matches no expected list, so a dead connection fails the
        // comparison instead of passing for "nothing was sent".
        if (!pong.wait(3000))
            return { QStringLiteral("<no pong>") };
        // Taking the texts empties the inbox, so the next call returns just what came after this
        // one. Tests also call it for this effect alone, to discard the pushes of their own
        // set-up.
        return peer.takeTexts();
    }
    QStringList guiReceived() { return received(gui); }
    QStringList extensionReceived() { return received(extension); }

    // Lets time pass normally, with a check at least once a minute.
    void pass(qint64 secs)
    {
        // Steps stay at 60 seconds or less because the server takes a larger gap between two
        // checks for a changed clock. pass(599) makes nine steps of 60 and one of 59, and the last
        // check falls exactly on the final second.
        while (secs > 0) {
            const qint64 step = qMin<qint64>(60, secs);
            clock.advance(step);
            server.checkTime();
            secs -= step;
        }
    }
};

// What a change of the unblock time must have told both peers.
#define VERIFY_PUSHED(rig, time)                                                                                       \
    do {                                                                                                               \
        QCOMPARE((rig).guiReceived(), QStringList(unblockTimeMessage(time)));                                          \
        QCOMPARE((rig).extensionReceived(), QStringList((time) > 0 ? sitesJson : QString()));                          \
    } while (false)

// A macro and not a function, because a failing QCOMPARE returns from the function it stands in.
// In a helper the test itself would carry on. The do/while makes it one statement, so it can stand
// in an if/else without braces.
#define VERIFY_NOTHING_PUSHED(rig)                                                                                     \
    do {                                                                                                               \
        QCOMPARE((rig).guiReceived(), QStringList());                                                                  \
        QCOMPARE((rig).extensionReceived(), QStringList());                                                            \
    } while (false)
} // namespace

// Apart from the timer test, the tests share one pattern: set the rules through the store, discard
// the pushes this causes, move the fake clock, run a check, then compare the stored end with what
// both peers received. Each row has a rig of its own, so no rules carry over.
class TestCheckTime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(recordLog); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    // The pace of the check, asserted here once; the other tests call the check themselves or
    // shorten its timer. That the timer drives the check shows against the real binary
    // (tst_serverprotocol_binary, pastBlockIsPushedThenEnded).
    void checksOnceASecond()
    {
        // A bare server instead of a Rig, whose up() would stop the timer under test.
        QTemporaryDir dir;
        HsServer server(nullptr, 0, dir.path() + QStringLiteral("/"));
        auto* timer = server.findChild<QTimer*>(QStringLiteral("checkTimer"));
        QVERIFY(timer);
        // The timer exists from construction but must not run before start().
        QVERIFY(!timer->isActive());
        QVERIFY(server.start());
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), 1000);
    }

    // The limit lies between 60 and 61 seconds in both directions: up to 60 counts as time
    // passing, from 61 on the end moves by the whole jump. A sleep looks the same as a jump, as no
    // check runs meanwhile. The last row shows that a mode number other than 0 to 2 is treated
    // like Manual here.
    void timedBlockFollowsClockJump_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("jump");
        QTest::addColumn<qint64>("shift");
        QTest::newRow("Manual, 60 s forward") << 0 << qint64(60) << qint64(0);
        QTest::newRow("Manual, 61 s forward") << 0 << qint64(61) << qint64(61);
        QTest::newRow("Manual, 60 s back") << 0 << qint64(-60) << qint64(0);
        QTest::newRow("Manual, 61 s back") << 0 << qint64(-61) << qint64(-61);
        QTest::newRow("Manual, one hour forward") << 0 << qint64(3600) << qint64(3600);
        QTest::newRow("Manual, one hour back") << 0 << qint64(-3600) << qint64(-3600);
        QTest::newRow("Manual, two-hour sleep") << 0 << qint64(7200) << qint64(7200);
        QTest::newRow("Pomodoro, one hour forward") << 2 << qint64(3600) << qint64(3600);
        QTest::newRow("mode 7, one hour forward") << 7 << qint64(3600) << qint64(3600);
    }
    void timedBlockFollowsClockJump()
    {
        QFETCH(int, mode);
        QFETCH(qint64, jump);
        QFETCH(qint64, shift);
        Rig rig(at(4, 12));
        QVERIFY(rig.up());
        rig.rules().setAppMode(mode);
        rig.rules().setBlockList(sites);
        const qint64 end = rig.now() + 600; // ten minutes left
        rig.rules().setUnblockTime(end);
        rig.guiReceived();
        rig.extensionReceived();

        // One advance without a check in between is what makes this a jump. One hour forward puts
        // the clock at 13:00, past the old end of 12:10, so the server must move the end to 13:10
        // before it looks for expiry, or the block would be lost.
        rig.clock.advance(jump);
        rig.server.checkTime();
        QCOMPARE(rig.rules().unblockTime(), end + shift);
        const QString logLine = QStringLiteral("System time was changed: %1 seconds").arg(jump);
        if (shift) {
            VERIFY_PUSHED(rig, end + shift);
            QCOMPARE(logLines.filter(logLine).size(), 1);
        } else {
            VERIFY_NOTHING_PUSHED(rig);
            QVERIFY(logLines.filter(QStringLiteral("System time")).isEmpty());
        }

        // It ends when its time by the new clock is up, not before.
        const qint64 left = end + shift - rig.now();
        // If the end moved with the clock, the full 600 seconds remain. If not, the jump counts as
        // elapsed time: 540 are left after 60 forward, 660 after 60 back.
        QCOMPARE(left, shift ? 600 : 600 - jump);
        rig.pass(left - 1);
        QCOMPARE(rig.rules().unblockTime(), end + shift);
        VERIFY_NOTHING_PUSHED(rig);
        rig.pass(1);
        QCOMPARE(rig.rules().unblockTime(), 0);
        VERIFY_PUSHED(rig, 0);
    }

    // Adding 3600 to the largest qint64 would overflow, so the end must stay at the limit, and
    // with no change there is nothing to push. Going back an hour can be represented and moves the
    // end as usual.
    void endAtTheLimitDoesNotWrap()
    {
        Rig rig(at(4, 12));
        QVERIFY(rig.up());
        rig.rules().setBlockList(sites);
        const qint64 limit = std::numeric_limits<qint64>::max();
        rig.rules().setUnblockTime(limit);
        rig.guiReceived();
        rig.extensionReceived();
        rig.clock.advance(3600);
        rig.server.checkTime();
        QCOMPARE(rig.rules().unblockTime(), limit);
        VERIFY_NOTHING_PUSHED(rig);
        rig.clock.advance(-3600);
        rig.server.checkTime();
        VERIFY_PUSHED(rig, limit - 3600);
    }

    // The clock starts at 12:00 with intervals 09:00-17:00 and 18:00-20:00. Seven hours forward is
    // 19:00, inside the second (72000 is 20:00). Five and a half hours forward is 17:30, between
    // the two, and four hours back is 08:00, before both.
    void scheduleIsRecomputedAfterJump_data()
    {
        QTest::addColumn<qint64>("jump");
        QTest::addColumn<int>("end"); // seconds after local midnight, 0 for no block
        QTest::newRow("61 s forward") << qint64(61) << 61200;
        QTest::newRow("one hour forward") << qint64(3600) << 61200;
        QTest::newRow("one hour back") << qint64(-3600) << 61200;
        QTest::newRow("into the next interval") << qint64(7 * 3600) << 72000;
        QTest::newRow("between intervals") << qint64(5 * 3600 + 1800) << 0;
        QTest::newRow("before the first") << qint64(-4 * 3600) << 0;
    }
    void scheduleIsRecomputedAfterJump()
    {
        QFETCH(qint64, jump);
        QFETCH(int, end);
        Rig rig(at(4, 12));
        QVERIFY(rig.up());
        rig.rules().setBlockList(sites);
        rig.rules().setIntervals(QStringLiteral(
            R"([{"start":32400,"end":61200,"days":"1234567"},{"start":64800,"end":72000,"days":"1234567"}])"));
        rig.rules().setAppMode(1);
        // Emptying the extension's inbox is enough here: the calls above send the GUI nothing, as
        // the next comparison of its whole inbox confirms.
        rig.extensionReceived();
        rig.server.checkTime();
        const qint64 before = rig.localMidnight() + 61200;
        QCOMPARE(rig.rules().unblockTime(), before);
        VERIFY_PUSHED(rig, before);

        rig.clock.advance(jump);
        rig.server.checkTime();
        QCOMPARE(logLines.filter(QStringLiteral("System time was changed: %1 seconds").arg(jump)).size(), 1);
        // Never moved by the jump: the end comes from the schedule and the new local time.
        const qint64 after = end ? rig.localMidnight() + end : 0;
        QCOMPARE(rig.rules().unblockTime(), after);
        // A block whose end the jump passed expires first; the schedule may then start the next one.
        QStringList guiTexts;
        QStringList extensionTexts;
        // The jump to 17:30 or 19:00 passes the old end of 17:00, so both peers first hear that
        // the block is over.
        if (rig.now() >= before) {
            guiTexts << unblockTimeMessage(0);
            extensionTexts << QString();
        }
        // A second push is due only if the result differs from what is in force by now, which is 0
        // after an expiry and the old end otherwise. At 19:00 the peers get 0 and then 20:00, at
        // 17:30 just the 0, at 08:00 a single 0, and after 61 seconds nothing.
        if (after != (rig.now() >= before ? 0 : before)) {
            guiTexts << unblockTimeMessage(after);
            extensionTexts << (after ? sitesJson : QString());
        }
        QCOMPARE(rig.guiReceived(), guiTexts);
        QCOMPARE(rig.extensionReceived(), extensionTexts);
    }

    // An interval holds strictly between its ends: at 09:00:00 there is no block yet, at 09:00:01
    // there is, and at 17:00:00 it is over.
    void scheduleRule_data()
    {
        QTest::addColumn<QString>("intervals");
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<int>("end"); // seconds after local midnight, 0 for no block

        const QString office = QStringLiteral(R"([{"start":32400,"end":61200,"days":"135"}])");
        QTest::newRow("09-17 on 135, Monday 09:00:00") << office << at(2, 9) << 0;
        QTest::newRow("09-17 on 135, Monday 09:00:01") << office << at(2, 9, 0, 1) << 61200;
        QTest::newRow("09-17 on 135, Wednesday 12:00") << office << at(4, 12) << 61200;
        QTest::newRow("09-17 on 135, Friday 16:59:59") << office << at(6, 16, 59, 59) << 61200;
        QTest::newRow("09-17 on 135, Friday 17:00:00") << office << at(6, 17) << 0;
        QTest::newRow("09-17 on 135, Tuesday 12:00") << office << at(3, 12) << 0;
        QTest::newRow("09-17 on 135, Sunday 12:00") << office << at(8, 12) << 0;
        QTest::newRow("days in selection order")
            << QStringLiteral(R"([{"start":32400,"end":61200,"days":"531"}])") << at(6, 10) << 61200;
        QTest::newRow("no days") << QStringLiteral(R"([{"start":32400,"end":61200,"days":""}])") << at(4, 12) << 0;

        // 10:00-11:00 and 11:00-12:00. As both ends are exclusive, 11:00:00 belongs to neither.
        const QString adjacent
            = QStringLiteral(R"([{"start":36000,"end":39600,"days":"3"},{"start":39600,"end":43200,"days":"3"}])");
        QTest::newRow("adjacent at 10:59:59") << adjacent << at(4, 10, 59, 59) << 39600;
        QTest::newRow("adjacent at 11:00:00") << adjacent << at(4, 11) << 0;
        QTest::newRow("adjacent at 11:00:01") << adjacent << at(4, 11, 0, 1) << 43200;

        // 22:00 to 02:00. No time of day is both after 79200 and before 7200, so such an interval
        // does not wrap past midnight and blocks on neither side of it.
        const QString overnight = QStringLiteral(R"([{"start":79200,"end":7200,"days":"1234567"}])");
        QTest::newRow("start after end, 23:00") << overnight << at(4, 23) << 0;
        QTest::newRow("start after end, 01:00") << overnight << at(4, 1) << 0;
        QTest::newRow("start equals end")
            << QStringLiteral(R"([{"start":43200,"end":43200,"days":"3"}])") << at(4, 12) << 0;

        // 86400 is the midnight that closes the day. It is a valid end although a time of day
        // stops at 86399.
        const QString evening = QStringLiteral(R"([{"start":72000,"end":86400,"days":"3"}])");
        QTest::newRow("until midnight, 23:59:59") << evening << at(4, 23, 59, 59) << 86400;
        QTest::newRow("until midnight, next day 00:00:00") << evening << at(5, 0) << 0;
        const QString allDay = QStringLiteral(R"([{"start":0,"end":86400,"days":"3"}])");
        QTest::newRow("all day, 00:00:00") << allDay << at(4, 0) << 0;
        QTest::newRow("all day, 00:00:01") << allDay << at(4, 0, 0, 1) << 86400;

        // At 12:30 both intervals apply. The one stored first wins and gives 13:00, although the
        // other starts earlier and lasts until 18:00.
        QTest::newRow("first match in stored order")
            << QStringLiteral(R"([{"start":43200,"end":46800,"days":"3"},{"start":39600,"end":64800,"days":"3"}])")
            << at(4, 12, 30) << 46800;
    }
    void scheduleRule()
    {
        QFETCH(QString, intervals);
        QFETCH(QDateTime, local);
        QFETCH(int, end);
        Rig rig(local);
        QVERIFY(rig.up());
        rig.rules().setBlockList(sites);
        rig.rules().setIntervals(intervals);
        rig.rules().setAppMode(1);
        // With no block running, a new site list reaches the extension as an empty text. Reading
        // it here also clears the inbox for the checks below.
        QCOMPARE(rig.extensionReceived(), QStringList(QString())); // the new block list, no block yet

        rig.server.checkTime();
        const qint64 expected = end ? rig.localMidnight() + end : 0;
        QCOMPARE(rig.rules().unblockTime(), expected);
        if (end)
            VERIFY_PUSHED(rig, expected);
        else
            VERIFY_NOTHING_PUSHED(rig);
    }

    // The handover leaves a gap of one second, visible to both peers as a 0 followed by the new
    // end.
    void adjacentIntervalsHandOver()
    {
        Rig rig(at(4, 10, 59, 59));
        QVERIFY(rig.up());
        rig.rules().setBlockList(sites);
        rig.rules().setIntervals(
            QStringLiteral(R"([{"start":36000,"end":39600,"days":"3"},{"start":39600,"end":43200,"days":"3"}])"));
        rig.rules().setAppMode(1);
        rig.extensionReceived();
        rig.server.checkTime();
        VERIFY_PUSHED(rig, rig.localMidnight() + 39600);

        rig.pass(1); // 11:00:00: the first ends, the second has not begun
        QCOMPARE(rig.rules().unblockTime(), 0);
        VERIFY_PUSHED(rig, 0);
        rig.pass(1); // 11:00:01
        QCOMPARE(rig.rules().unblockTime(), rig.localMidnight() + 43200);
        VERIFY_PUSHED(rig, rig.localMidnight() + 43200);
    }

    // Every way for the list to hold no sites, including a "sites" value of the wrong type, which
    // must count as empty.
    void emptySiteListStopsTheCheck_data()
    {
        QTest::addColumn<QString>("blockList");
        QTest::newRow("no block list") << QStringLiteral("{}");
        QTest::newRow("no sites key") << QStringLiteral(R"({"isWhite":true})");
        QTest::newRow("empty sites") << QStringLiteral(R"({"isWhite":false,"sites":[]})");
        QTest::newRow("sites not an array") << QStringLiteral(R"({"sites":"a.com"})");
        QTest::newRow("sites an object") << QStringLiteral(R"({"sites":{"a":"a.com"}})");
    }
    void emptySiteListStopsTheCheck()
    {
        QFETCH(QString, blockList);
        Rig rig(at(4, 12));
        QVERIFY(rig.up());
        rig.rules().setBlockList(blockList);
        rig.rules().setIntervals(QStringLiteral(R"([{"start":0,"end":86400,"days":"1234567"}])"));
        // Ten seconds overdue: with a site in the list, the next check would end this block.
        const qint64 past = rig.now() - 10;
        rig.rules().setUnblockTime(past);
        rig.guiReceived();
        rig.extensionReceived();

        // Neither expiry nor, in Schedule mode, a new block.
        rig.server.checkTime();
        QCOMPARE(rig.rules().unblockTime(), past);
        // Clears the overdue end so that Schedule mode has a block to start. The interval covers
        // the whole day, so the empty list alone holds it back.
        rig.rules().setUnblockTime(0);
        rig.rules().setAppMode(1);
        rig.guiReceived();
        rig.extensionReceived();
        rig.pass(30);
        QCOMPARE(rig.rules().unblockTime(), 0);
        VERIFY_NOTHING_PUSHED(rig);

        // A site makes the next check act.
        rig.rules().setAppMode(0);
        // Back in Manual mode with an overdue end, so that the check can expire the block without
        // the schedule starting another.
        rig.rules().setUnblockTime(past);
        rig.guiReceived();
        rig.extensionReceived();
        rig.rules().setBlockList(sites);
        // The list goes out in full at once: a nonzero unblock time counts as a running block
        // until a check clears it, even when it lies in the past.
        QCOMPARE(rig.extensionReceived(), QStringList(sitesJson));
        rig.server.checkTime();
        QCOMPARE(rig.rules().unblockTime(), 0);
        VERIFY_PUSHED(rig, 0);
    }

    // Noon UTC becomes 15:00, 10:00 or 21:00 local time. The first two are inside 09:00-17:00, so
    // the block now ends at the new zone's 17:00, which is 14:00 or 19:00 UTC. 21:00 is outside
    // and ends it. A Manual block keeps its end in epoch seconds.
    void zoneChange_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("offset"); // of the new zone from UTC, in hours
        QTest::addColumn<int>("localEnd"); // in the new zone; 0 for no block, -1 for unchanged
        QTest::newRow("Schedule, to UTC+3") << 1 << 3 << 61200;
        QTest::newRow("Schedule, to UTC-2") << 1 << -2 << 61200;
        QTest::newRow("Schedule, to UTC+9") << 1 << 9 << 0;
        QTest::newRow("Manual, to UTC+3") << 0 << 3 << -1;
    }
    void zoneChange()
    {
        QFETCH(int, mode);
        QFETCH(int, offset);
        QFETCH(int, localEnd);
        Rig rig(at(4, 12));
        QVERIFY(rig.up());
        rig.rules().setBlockList(sites);
        rig.rules().setIntervals(QStringLiteral(R"([{"start":32400,"end":61200,"days":"1234567"}])"));
        rig.rules().setAppMode(mode);
        const qint64 before = rig.localMidnight() + 61200; // 17:00 UTC
        rig.rules().setUnblockTime(before);
        rig.guiReceived();
        rig.extensionReceived();

        const QTimeZone zone(offset * 3600);
        // Changes the local reading but not the UTC seconds, so the server must log a zone change
        // and no clock change.
        rig.clock.setZone(zone);
        rig.server.checkTime();
        const QStringList zoneLines = logLines.filter(QStringLiteral("System time zone was changed: from"));
        QCOMPARE(zoneLines.size(), 1);
        QVERIFY(zoneLines.first().contains(
            QStringLiteral("from QTimeZone(\"UTC\") to QTimeZone(\"") + QString::fromLatin1(zone.id())));
        QVERIFY(logLines.filter(QStringLiteral("System time was changed")).isEmpty());
        // localMidnight() already uses the new zone here, while "before" was computed in the old
        // one.
        const qint64 after = localEnd < 0 ? before : localEnd ? rig.localMidnight() + localEnd : 0;
        QCOMPARE(rig.rules().unblockTime(), after);
        if (after == before)
            VERIFY_NOTHING_PUSHED(rig);
        else
            VERIFY_PUSHED(rig, after);
    }

    void daylightSavingIsNoClockChange()
    {
        const QTimeZone berlin("Europe/Berlin");
        // Without zone data the clocks would not go forward and the test would prove nothing.
        if (!berlin.isValid())
            QSKIP("no time zone database");
        // Sunday 29 March 2026, 01:30 CET; at 02:00 the clocks go to 03:00.
        Rig rig(QDateTime(QDate(2026, 3, 29), QTime(1, 30)), berlin);
        QVERIFY(rig.up());
        rig.rules().setBlockList(sites);
        // 01:00 to 05:00 on Sundays, an interval that spans the missing hour.
        rig.rules().setIntervals(QStringLiteral(R"([{"start":3600,"end":18000,"days":"7"}])"));
        rig.rules().setAppMode(1);
        rig.server.checkTime();
        // Computed once as now + (05:00 - 01:30): the end stays put in epoch seconds.
        const qint64 end = rig.now() + 12600;
        QCOMPARE(rig.rules().unblockTime(), end);
        rig.guiReceived();
        rig.extensionReceived();

        // Forty minutes after 01:30 the wall clock reads 03:10. Computing the end afresh would now
        // give 05:00 summer time, an hour earlier than the stored end, so this also shows that a
        // running block is left alone.
        rig.pass(40 * 60);
        QCOMPARE(rig.clock.localTime(), QTime(3, 10));
        QCOMPARE(rig.rules().unblockTime(), end);
        VERIFY_NOTHING_PUSHED(rig);
        QVERIFY(logLines.filter(QStringLiteral("System time")).isEmpty());
    }

    // Selecting Schedule checks at once, even when that mode is already set. A block starts only
    // if the time is inside an interval and the list has sites. Manual and Pomodoro start none by
    // themselves.
    void modeCommandRunsTheCheck_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withSites");
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("blocks");
        QTest::newRow("Schedule inside an interval") << 0 << true << at(4, 12) << "switchMode-1" << true;
        QTest::newRow("Schedule again after an unblock") << 1 << true << at(4, 12) << "switchMode-1" << true;
        QTest::newRow("Schedule outside intervals") << 0 << true << at(4, 18) << "switchMode-1" << false;
        QTest::newRow("Schedule, empty site list") << 0 << false << at(4, 12) << "switchMode-1" << false;
        QTest::newRow("Manual again") << 0 << true << at(4, 12) << "switchMode-0" << false;
        QTest::newRow("Pomodoro") << 0 << true << at(4, 12) << "switchMode-2" << false;
    }
    void modeCommandRunsTheCheck()
    {
        QFETCH(int, mode);
        QFETCH(bool, withSites);
        QFETCH(QDateTime, local);
        QFETCH(QString, command);
        QFETCH(bool, blocks);
        Rig rig(local);
        QVERIFY(rig.up());
        if (withSites)
            rig.rules().setBlockList(sites);
        rig.rules().setIntervals(QStringLiteral(R"([{"start":32400,"end":61200,"days":"3"}])"));
        rig.rules().setAppMode(mode);
        rig.extensionReceived();

        // No timer runs and the test calls no check: the command itself must start the block.
        rig.gui.send(command);
        if (blocks) {
            // Waits for the server to act on the command before the inboxes are compared.
            QVERIFY(rig.gui.waitForTexts(1));
            VERIFY_PUSHED(rig, rig.localMidnight() + 61200);
        } else {
            // The ping follows the command on the same connection, so its pong shows that the
            // command has been handled and really sent nothing.
            VERIFY_NOTHING_PUSHED(rig);
            QCOMPARE(rig.rules().unblockTime(), 0);
        }
    }

    // In Schedule mode an unblock lasts only until the next check. "block-0" is pushed to both
    // peers, and one second later the check finds 12:00:01 inside the interval and sets the same
    // end of 17:00 again.
    void unblockInsideIntervalIsUndone()
    {
        Rig rig(at(4, 12));
        QVERIFY(rig.up());
        rig.rules().setBlockList(sites);
        rig.rules().setIntervals(QStringLiteral(R"([{"start":32400,"end":61200,"days":"3"}])"));
        rig.gui.send(QStringLiteral("switchMode-1"));
        QVERIFY(rig.gui.waitForTexts(1));
        rig.guiReceived();
        rig.extensionReceived();
        rig.gui.send(QStringLiteral("block-0"));
        QVERIFY(rig.gui.waitForTexts(1));
        VERIFY_PUSHED(rig, 0);
        rig.pass(1);
        VERIFY_PUSHED(rig, rig.localMidnight() + 61200);
    }
};

// The sockets, timers and signal spies need an event loop but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestCheckTime)
#include "tst_checktime.moc"
