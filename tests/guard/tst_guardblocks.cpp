// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules that keep a block from being cut short, on a fake clock: what counts at once, what
// waits, what a restart keeps, and what a clock jump does.
#include "fakeclock.h"
#include "hsguardblocks.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Both ids are ones the guard takes requests from, unlike 999 and 65534 in the last row of
// rules_data(). The damaged state file in restart() spells 1000 out again, so the two belong
// together.
constexpr uint user = 1000;
constexpr uint otherUser = 1001;

// Each step: who asks, for which hosts, until when (seconds from the test's start; 0 ends), after
// how many seconds of the test's clock.
struct Step {
    // Counted from the start, not from the step before. Steps must stand in order of time, as
    // rules() advances the clock by the difference between one and the next.
    qint64 at;
    uint uid;
    QStringList hosts;
    qint64 end;
};

// Time passing as the guard's once-a-second check sees it: no step is a clock jump.
void pass(FakeClock& clock, HsGuardBlocks& blocks, qint64 secs)
{
    // The last step takes what is left over, so the clock moves by exactly secs and a check has
    // run at that very second. With secs at 0 or below there is neither an advance nor a check.
    for (; secs > 0; secs -= HsClockWatch::jumpThreshold) {
        clock.advance(std::min(secs, HsClockWatch::jumpThreshold));
        // A check has to follow each step: one check after a long advance would see a jump, and
        // the ends would move along with it.
        blocks.check();
    }
}
} // namespace
// Lets a test data column carry the steps. The macro specialises a Qt template and so has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)

class TestGuardBlocks : public QObject {
    Q_OBJECT

private slots:
    // The rows below and clockJumps() have this wait worked into their numbers: a request at 100
    // takes effect at 280, so 279 and 280 are the seconds on either side of it.
    void theWaitIsTheGuisUnlockWait() { QCOMPARE(HsGuardProtocol::earlyEndDelaySecs, qint64(180)); }

    // What holds, `check` seconds after the start, after the steps.
    void rules_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<qint64>("check");
        // Also compared with the hosts of all users together, so in each row nobody else's block
        // may still hold at the time of the check.
        QTest::addColumn<QStringList>("hosts"); // of the user's block then
        QTest::addColumn<qint64>("end"); // 0: no block

        const QStringList ab { "a.test", "b.test" };
        // The hosts are asked for out of order and come back sorted.
        QTest::newRow("a block") << QList<Step> { { 0, user, { "b.test", "a.test" }, 600 } } << qint64(1) << ab
                                 << qint64(600);
        // The end itself is no longer part of the block: at second 600 it is gone.
        QTest::newRow("ends at its end") << QList<Step> { { 0, user, ab, 600 } } << qint64(600) << QStringList()
                                         << qint64(0);
        QTest::newRow("more hosts and a later end at once")
            << QList<Step> { { 0, user, { "a.test" }, 600 }, { 10, user, ab, 900 } } << qint64(11) << ab << qint64(900);
        QTest::newRow("an early end waits")
            << QList<Step> { { 0, user, ab, 3600 }, { 100, user, {}, 0 } } << qint64(279) << ab << qint64(3600);
        QTest::newRow("an early end after the wait")
            << QList<Step> { { 0, user, ab, 3600 }, { 100, user, {}, 0 } } << qint64(280) << QStringList() << qint64(0);
        // The check at 400 is well past 280, when the early end would have taken effect had the
        // request at 200 not dropped it.
        QTest::newRow("a new block meanwhile cancels it") << QList<Step> { { 0, user, ab, 3600 }, { 100, user, {}, 0 },
            { 200, user, ab, 3600 } } << qint64(400) << ab << qint64(3600);
        QTest::newRow("an earlier end waits")
            << QList<Step> { { 0, user, ab, 3600 }, { 100, user, ab, 600 } } << qint64(279) << ab << qint64(3600);
        QTest::newRow("an earlier end after the wait")
            << QList<Step> { { 0, user, ab, 3600 }, { 100, user, ab, 600 } } << qint64(280) << ab << qint64(600);
        // During the wait the block holds the old and the new hosts together; b.test goes at 280,
        // as the next row shows.
        QTest::newRow("a host taken out waits, one added counts at once")
            << QList<Step> { { 0, user, ab, 3600 }, { 100, user, { "a.test", "c.test" }, 3600 } } << qint64(101)
            << QStringList { "a.test", "b.test", "c.test" } << qint64(3600);
        QTest::newRow("a host taken out, after the wait")
            << QList<Step> { { 0, user, ab, 3600 }, { 100, user, { "a.test", "c.test" }, 3600 } } << qint64(280)
            << QStringList { "a.test", "c.test" } << qint64(3600);
        // The server says it again and again: the wait does not start anew.
        QTest::newRow("a repeated early end waits no longer")
            << QList<Step> { { 0, user, ab, 3600 }, { 100, user, {}, 0 }, { 150, user, {}, 0 }, { 250, user, {}, 0 } }
            << qint64(280) << QStringList() << qint64(0);
        QTest::newRow("at most a day ahead")
            << QList<Step> { { 0, user, ab, 7 * 86400 } } << qint64(1) << ab << qint64(86400);
        // The limit counts from each request: the one at 3600 reaches 3600 + 86400 = 90000, so the
        // block outlives the first limit of 86400.
        QTest::newRow("renewed by the server")
            << QList<Step> { { 0, user, ab, 7 * 86400 }, { 3600, user, ab, 7 * 86400 } } << qint64(86401) << ab
            << qint64(90000);
        // The end of -5 is sent as a real time five seconds before the start, not as the 0 that
        // asks for an early end.
        QTest::newRow("an end in the past ends nothing that is not there")
            << QList<Step> { { 0, user, ab, -5 } } << qint64(1) << QStringList() << qint64(0);
        // The other user's own block from the request at 20 ends at 30, so at 400 the hosts are
        // again those of the first user alone.
        QTest::newRow("another user cannot end it")
            << QList<Step> { { 0, user, ab, 3600 }, { 10, otherUser, {}, 0 }, { 20, otherUser, ab, 30 } } << qint64(400)
            << ab << qint64(3600);
        QTest::newRow("names that are no site's are left out") << QList<Step> { { 0, user,
            { "localhost", "foo.localhost", "localhost.localdomain", "127.0.0.1", "intranet", "::1", "bad host.test",
                "a.test/path", "", "https://www.B.test/" },
            600 } } << qint64(1) << QStringList { "b.test" } << qint64(600);
        QTest::newRow("a system account may not ask")
            << QList<Step> { { 0, 999, ab, 600 }, { 0, 65534, ab, 600 } } << qint64(1) << QStringList() << qint64(0);
    }
    void rules()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(qint64, check);
        QFETCH(QStringList, hosts);
        QFETCH(qint64, end);
        FakeClock clock;
        const qint64 start = clock.utcSecs();
        QTemporaryDir folder;
        HsGuardBlocks blocks(folder.filePath("guard.json"));
        qint64 now = 0;
        for (const Step& step : steps) {
            // Time moves before the request, so the request is made at the step's own second.
            pass(clock, blocks, step.at - now);
            now = step.at;
            // A 0 has to go through as it is: added to the start it would be a time like any other
            // and no longer ask for an end.
            const QString error = blocks.request(step.uid, step.hosts, step.end ? start + step.end : 0);
            // An error text comes back just when the user may not ask. An end in the past or a
            // list with unusable names is no error.
            QCOMPARE(error.isEmpty(), HsGuardBlocks::mayAsk(step.uid));
        }
        pass(clock, blocks, check - now);
        const std::optional<HsGuardBlocks::Block> block = blocks.block(user);
        QCOMPARE(block ? block->hosts : QStringList(), hosts);
        QCOMPARE(block ? block->end - start : 0, end);
        QCOMPARE(blocks.hosts(), hosts);
        QVERIFY(!blocks.block(999) && !blocks.block(65534));
    }

    // Each user has a block of their own; the hosts file gets them all.
    void usersTogether()
    {
        FakeClock clock;
        QTemporaryDir folder;
        HsGuardBlocks blocks(folder.filePath("guard.json"));
        QSignalSpy changed(&blocks, &HsGuardBlocks::hostsChanged);
        QVERIFY(blocks.request(user, { "a.test" }, clock.utcSecs() + 600).isEmpty());
        QVERIFY(blocks.request(0, { "b.test", "a.test" }, clock.utcSecs() + 60).isEmpty());
        QCOMPARE(blocks.hosts(), QStringList({ "a.test", "b.test" }));
        // Each of the two requests added a host to the common list, a.test first and then b.test.
        QCOMPARE(changed.count(), 2);
        // This reaches the end of root's block, which takes b.test out and gives the third signal
        // counted below.
        pass(clock, blocks, 60);
        QCOMPARE(blocks.hosts(), QStringList({ "a.test" }));
        QCOMPARE(blocks.answer(user).hosts, 1);
        QCOMPARE(blocks.answer(0).end, qint64(0));
        // The same again changes nothing.
        QVERIFY(blocks.request(user, { "a.test" }, clock.utcSecs() + 540).isEmpty());
        QCOMPARE(changed.count(), 3);
    }

    // A wall-clock jump moves every end and every wait with it: the block keeps the time it had.
    void clockJumps_data()
    {
        QTest::addColumn<qint64>("jump");
        // Longer than both blocks: if the ends stayed where they were, both would be over at once.
        QTest::newRow("forward a day") << qint64(86400);
        QTest::newRow("back an hour") << qint64(-3600);
    }
    void clockJumps()
    {
        QFETCH(qint64, jump);
        FakeClock clock;
        QTemporaryDir folder;
        HsGuardBlocks blocks(folder.filePath("guard.json"));
        const qint64 start = clock.utcSecs();
        QVERIFY(blocks.request(user, { "a.test" }, start + 600).isEmpty());
        QVERIFY(blocks.request(otherUser, { "b.test" }, start + 3600).isEmpty());
        // Asked for at the start, so the wait runs out at start + 180, long before the block's own
        // end.
        QVERIFY(blocks.request(otherUser, {}, 0).isEmpty());
        pass(clock, blocks, 100);
        // One single advance, not pass(), so that the next check meets it as a jump.
        clock.advance(jump);
        blocks.check();
        QCOMPARE(blocks.block(user)->end, start + 600 + jump);
        QCOMPARE(blocks.answer(otherUser).earlyEnd, start + 180 + jump);
        QCOMPARE(blocks.hosts(), QStringList({ "a.test", "b.test" }));
        // 100 + 79 seconds of real waiting leave one second of the 180; the jump itself counts for
        // nothing.
        pass(clock, blocks, 79);
        QCOMPARE(blocks.hosts(), QStringList({ "a.test", "b.test" }));
        pass(clock, blocks, 1);
        QCOMPARE(blocks.hosts(), QStringList({ "a.test" }));
    }

    // A restart (of the guard or the machine) keeps the blocks and the waits.
    void restart()
    {
        FakeClock clock;
        QTemporaryDir folder;
        const qint64 start = clock.utcSecs();
        {
            HsGuardBlocks blocks(folder.filePath("state/guard.json"));
            QVERIFY(blocks.request(user, { "a.test", "b.test" }, start + 600).isEmpty());
            // Leaving out b.test starts its wait, which the state file has to carry over to the
            // next object.
            QVERIFY(blocks.request(user, { "a.test" }, start + 600).isEmpty());
            QVERIFY(blocks.request(0, { "c.test" }, start + 60).isEmpty());
        }
        QVERIFY(!(QFile(folder.filePath("state")).permissions() & (QFile::ReadOther | QFile::ReadGroup)));
        // Nobody checks during these 120 seconds: the block with c.test runs out at 60, while the
        // wait for b.test has 60 seconds left.
        clock.advance(120);
        HsGuardBlocks blocks(folder.filePath("state/guard.json"));
        // Has to be connected before load(), which itself gives the signal.
        QSignalSpy changed(&blocks, &HsGuardBlocks::hostsChanged);
        blocks.load();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(blocks.hosts(), QStringList({ "a.test", "b.test" }));
        QCOMPARE(blocks.answer(user).earlyEnd, start + 180);
        pass(clock, blocks, 60);
        QCOMPARE(blocks.hosts(), QStringList({ "a.test" }));

        // A state file that is not one holds nothing.
        QFile damaged(folder.filePath("state/guard.json"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The brace that closes the outer object is absent, so the text as a whole is not JSON.
        // Not even a.test counts, though it stands under a user who may ask.
        damaged.write("{\"blocks\": [{\"uid\": 1000, \"hosts\": [\"a.test\", 7, \"localhost\"], \"end\": 1e300}, 5, "
                      "{\"uid\": 12, \"hosts\": [\"x.test\"], \"end\": 99999999999}]");
        // Closing writes out what is still buffered, so that load() reads the whole text.
        damaged.close();
        HsGuardBlocks fromDamaged(folder.filePath("state/guard.json"));
        fromDamaged.load();
        QCOMPARE(fromDamaged.hosts(), QStringList());
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestGuardBlocks)

#include "tst_guardblocks.moc"
