// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The schedule rules on their own, over plain lists of rows: no model, no clock, no socket.
#include "hsinterval.h"
#include "hsschedule.h"
#include "schedulecases.h"

#include <QTest>

using namespace ScheduleCases;

namespace {
// Rows the test owns for its lifetime.
class Rows {
public:
    explicit Rows(const QString& text)
        : m_list(parseRows(text))
    { }
    ~Rows() { qDeleteAll(m_list); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    const QList<HsInterval*>& list() const { return m_list; }

    // Applied as the GUI applies it to its model: both rows out, then each insertion at its row.
    void apply(HsSchedule::Merge& merge)
    {
        delete m_list.takeAt(merge.higher);
        delete m_list.takeAt(merge.lower);
        for (HsSchedule::Merge::Insertion& insertion : merge.insertions) {
            QVERIFY(insertion.row >= 0 && insertion.row <= m_list.size());
            m_list.insert(insertion.row, insertion.interval.release());
        }
    }

private:
    QList<HsInterval*> m_list;
};
} // namespace

class TestSchedule : public QObject {
    Q_OBJECT

private slots:
    void firstConflict_data() { conflicts(); }
    void firstConflict()
    {
        QFETCH(QString, rows);
        const Rows schedule(rows);
        QTEST(HsSchedule::firstConflict(schedule.list()), "pair");
    }

    void firstMerge_data() { merges(false); }
    void firstMerge()
    {
        QFETCH(QString, rows);
        QFETCH(QString, after);
        Rows schedule(rows);
        const qsizetype days = HsSchedule::dayCharacters(schedule.list());
        HsSchedule::Merge merge = HsSchedule::firstMerge(schedule.list());
        QCOMPARE(merge.isEmpty(), HsSchedule::firstConflict(schedule.list()).isEmpty());
        if (!merge.isEmpty()) {
            QCOMPARE((QList<int> { merge.lower, merge.higher }), HsSchedule::firstConflict(schedule.list()));
            // The rows are not touched until the caller applies the merge.
            QCOMPARE(rowsText(schedule.list()), rows);
            schedule.apply(merge);
            // Every merge of weekday digits takes away at least one day character.
            QVERIFY(HsSchedule::dayCharacters(schedule.list()) < days);
        }
        QCOMPARE(rowsText(schedule.list()), after);
    }

    // Every copy a merge makes is either put into the rows or freed with the merge.
    void unusedMergeIsFreed()
    {
        const QString rows = QStringLiteral("09:00-10:00 1; 09:00-10:00 1");
        const Rows schedule(rows);
        bool freed = false;
        {
            HsSchedule::Merge merge = HsSchedule::firstMerge(schedule.list());
            QCOMPARE(merge.insertions.size(), std::size_t(1));
            HsInterval* copy = merge.insertions.front().interval.get();
            QCOMPARE(copy->parent(), nullptr);
            QVERIFY(!schedule.list().contains(copy));
            connect(copy, &QObject::destroyed, this, [&freed] { freed = true; });
        }
        QVERIFY(freed);
        QCOMPARE(rowsText(schedule.list()), rows);
    }

    // The three questions about "now" side by side, at the seconds where their bounds differ:
    // the interval the server blocks for (strictly inside, in seconds), today's active interval
    // (started and not ended) and the editor's preview (the minute, both end minutes included).
    void now_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("covers");

        const QString workday = QStringLiteral("09:00-17:00 135");
        QTest::newRow("before the start") << workday << at(1, "09:00").addSecs(-1) << "" << false << false;
        QTest::newRow("at the start") << workday << at(1, "09:00") << "" << true << true;
        QTest::newRow("a second after the start") << workday << at(1, "09:00").addSecs(1) << "17:00" << true << true;
        QTest::newRow("a second before the end") << workday << at(1, "17:00").addSecs(-1) << "17:00" << true << true;
        QTest::newRow("at the end") << workday << at(1, "17:00") << "" << false << true;
        QTest::newRow("in the end minute") << workday << at(1, "17:00").addSecs(59) << "" << false << true;
        QTest::newRow("after the end minute") << workday << at(1, "17:01") << "" << false << false;
        QTest::newRow("Wednesday") << workday << at(3, "12:00") << "17:00" << true << true;
        QTest::newRow("Friday") << workday << at(5, "12:00") << "17:00" << true << true;
        QTest::newRow("Tuesday") << workday << at(2, "12:00") << "" << false << false;
        QTest::newRow("no days") << "09:00-17:00 -" << at(1, "12:00") << "" << false << false;
        QTest::newRow("until midnight") << "22:00-24:00 7" << at(7, "23:59").addSecs(59) << "24:00" << true << true;
        // An interval that crosses midnight never applies.
        QTest::newRow("across midnight") << "22:00-02:00 1" << at(1, "23:00") << "" << false << false;
        // Adjacent intervals: at the hand-over second the server blocks for neither.
        const QString adjacent = QStringLiteral("10:00-11:00 3; 11:00-12:00 3");
        QTest::newRow("hand-over") << adjacent << at(3, "11:00") << "" << true << true;
        QTest::newRow("after the hand-over") << adjacent << at(3, "11:00").addSecs(1) << "12:00" << true << true;
        // Overlapping rows: the first in stored order.
        QTest::newRow("first stored of two")
            << "09:00-12:00 3; 10:00-11:00 3" << at(3, "10:30") << "12:00" << true << true;
        QTest::newRow("first stored of two, reversed")
            << "10:00-11:00 3; 09:00-12:00 3" << at(3, "10:30") << "11:00" << true << true;
        QTest::newRow("no rows") << "" << at(3, "10:30") << "" << false << false;
    }
    void now()
    {
        QFETCH(QString, rows);
        QFETCH(QDateTime, now);
        QFETCH(QString, running);
        const Rows schedule(rows);
        const HsInterval* interval = HsSchedule::runningInterval(schedule.list(), now);
        QCOMPARE(interval ? timeText(interval->end()) : QString(), running);
        if (interval)
            QVERIFY(schedule.list().contains(interval));
        QTEST(HsSchedule::today(schedule.list(), now).active, "active");
        QTEST(HsSchedule::coversMinute(schedule.list(), now), "covers");
    }

    void today_data() { ScheduleCases::today(); }
    void today()
    {
        QFETCH(QString, rows);
        QFETCH(QDateTime, now);
        const Rows schedule(rows);
        const HsSchedule::Today result = HsSchedule::today(schedule.list(), now);
        QTEST(result.later, "today");
        QTEST(result.active, "active");
        QTEST(result.daysToNextBlock, "daysToNext");
    }
};

QTEST_MAIN(TestSchedule)
#include "tst_schedule.moc"
