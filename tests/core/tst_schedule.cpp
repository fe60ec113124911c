/*
 * Checks the schedule rules of a client manager without a server: finding and merging rows in
 * conflict, deciding whether to block at once, working out what is left of today, and noticing
 * clock or zone changes. Rows are written as short text, turned into intervals by setRows() and
 * read back by rowsText(), so that an expected schedule is a single string. Tests that depend on
 * the time create a FakeClock before the manager, so that the faked time holds from the manager's
 * start. Today's list does not follow edits by itself: the tests call updateTodayList() or set off
 * one of its triggers.
 */
#include "fakeclock.h"
#include "hsappmodeclass.h"
#include "hsclientmanager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// Nothing listens there: the manager stays disconnected and these tests never meet a server.
const QUrl nowhere(QStringLiteral("ws://127.0.0.1:1"));

// Gives seconds since midnight: "09:30" becomes 9 * 3600 + 30 * 60 = 34200. "24:00" becomes 86400,
// the end of the day, which a QTime could not express. The text must contain a colon, since the
// second part is read unchecked.
int parseTime(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    return parts.at(0).toInt() * 3600 + parts.at(1).toInt() * 60;
}

// Reverses parseTime(): 34200 / 3600 = 9 and 34200 % 3600 / 60 = 30 give "09:30". Seconds beyond
// the full minute are dropped.
QString timeText(int secs)
{
    return QStringLiteral("%1:%2")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// Rows written as "09:00-10:00 12; 10:00-24:00 -" ("-" for no days).
void setRows(HsClientManager& manager, const QString& rows)
{
    // Clearing first makes the text the complete schedule, whatever the manager held before.
    manager.intervals()->clear();
    // Skipping empty parts lets an empty text stand for no rows; otherwise it would yield one
    // blank row without times.
    for (const QString& row : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = row.trimmed().split(QLatin1Char(' '));
        const QStringList times = fields.at(0).split(QLatin1Char('-'));
        // value(1) gives an empty string when the days are left out, where at(1) would be out of
        // range. A missing field and "-" therefore mean the same.
        const QString days = fields.value(1) == QLatin1String("-") ? QString() : fields.value(1);
        manager.intervals()->append(new HsInterval(parseTime(times.at(0)), parseTime(times.at(1)), days));
    }
}

// Writes the form that setRows() reads, so a schedule in whole minutes comes back unchanged. The
// row order is kept as it is in the model, which makes the place of a merged row part of the
// comparison.
QString rowsText(const HsClientManager& manager)
{
    QStringList rows;
    for (const HsInterval* interval : *manager.intervals()) {
        rows << QStringLiteral("%1-%2 %3")
                    .arg(timeText(interval->start()), timeText(interval->end()),
                        interval->days().isEmpty() ? QStringLiteral("-") : interval->days());
    }
    return rows.join(QStringLiteral("; "));
}

// 2026-03-02 is a Monday.
QDateTime at(int weekday, const QString& time)
{
    // Weekday 3 gives day 1 + 3 = 4 March, a Wednesday, and 7 gives Sunday, 8 March. The time must
    // stay below 24:00, because QTime::addSecs() wraps around to 00:00 of the same date.
    const int secs = parseTime(time);
    return QDateTime(QDate(2026, 3, 1 + weekday), QTime(0, 0).addSecs(secs));
}

// Kept outside the test class because a Qt message handler is a plain function without a context
// argument.
QStringList capturedLog;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Lets through both the report of a changed time and that of a changed time zone, which share
    // this beginning, and drops all other messages.
    if (message.startsWith(QLatin1String("System time")))
        capturedLog << message;
}
} // namespace

// In the rows used here, days are digits from 1 for Monday to 7 for Sunday, and several may stand
// together: "135" means Monday, Wednesday and Friday.
class TestSchedule : public QObject {
    Q_OBJECT

private slots:
    // A failed connection or a stray warning is a fault here.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // The column pair holds the numbers of the two rows in conflict, the lower one first, or
    // nothing when there is no conflict.
    void checkIntervals_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QList<int>>("pair");
        QTest::newRow("none") << "" << QList<int> {};
        // Touching counts as a conflict: one row ends at 10:00 and the other starts at 10:00. A
        // gap of one minute is enough to avoid it.
        QTest::newRow("ends meet") << "09:00-10:00 1; 10:00-11:00 1" << QList<int> { 0, 1 };
        QTest::newRow("one minute apart") << "09:00-10:00 1; 10:01-11:00 1" << QList<int> {};
        QTest::newRow("other day") << "09:00-10:00 1; 09:00-10:00 2" << QList<int> {};
        // A row without days shares no day with any other, not even with a second row that has
        // none.
        QTest::newRow("empty days") << "09:00-10:00 -; 09:00-10:00 1; 09:00-10:00 -" << QList<int> {};
        // Days are compared as sets of digits. "135" and "72" have none in common, while "1357"
        // and "72" share the 7, although it stands in different places.
        QTest::newRow("shared day among several") << "09:00-10:00 135; 09:30-09:40 72" << QList<int> {};
        QTest::newRow("shared day among several 2") << "09:00-10:00 1357; 09:30-09:40 72" << QList<int> { 0, 1 };
        // Rows 0 and 3 overlap on Monday and rows 1 and 2 on Tuesday. The pair with the lowest
        // first row is reported, even though its partner comes last.
        QTest::newRow("lowest first row wins")
            << "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2; 08:30-10:00 1" << QList<int> { 0, 3 };
        QTest::newRow("later pair") << "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2" << QList<int> { 1, 2 };
        // Start after end: judged by the two tests alone.
        QTest::newRow("reversed row") << "11:00-09:00 1; 10:00-10:30 1" << QList<int> {};
    }

    void checkIntervals()
    {
        QFETCH(QString, rows);
        QFETCH(QList<int>, pair);
        HsClientManager manager(nullptr, nowhere);
        setRows(manager, rows);
        QCOMPARE(manager.checkIntervals(), pair);
    }

    // The column after is the whole schedule in row order, so it also fixes where merged rows are
    // placed and which rows disappear.
    void mergeIntervals_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("mergeAll");
        QTest::addColumn<QString>("after");

        QTest::newRow("no conflict") << "09:00-10:00 1; 09:00-10:00 2" << false << "09:00-10:00 1; 09:00-10:00 2";
        // The rows share Monday, which moves into one row from the earlier start, 09:00, to the
        // later end, 14:00. The first row keeps Tuesday; the second has no day left and
        // disappears.
        QTest::newRow("partial overlap") << "09:00-12:00 12; 11:00-14:00 1" << false << "09:00-12:00 2; 09:00-14:00 1";
        // The first row lies inside the second, so the shared Tuesday is simply taken from the
        // shorter one. The longer row already covers it and stays as it is.
        QTest::newRow("containment") << "10:00-11:00 23; 09:00-17:00 12" << false << "10:00-11:00 3; 09:00-17:00 12";
        QTest::newRow("identical") << "09:00-10:00 1; 09:00-10:00 1" << false << "09:00-10:00 1";
        // A single merge settles one pair, so three equal rows leave two that are still in
        // conflict.
        QTest::newRow("three identical, one merge")
            << "09:00-10:00 1; 09:00-10:00 1; 09:00-10:00 1" << false << "09:00-10:00 1; 09:00-10:00 1";
        QTest::newRow("three identical, all")
            << "09:00-10:00 1; 09:00-10:00 1; 09:00-10:00 1" << true << "09:00-10:00 1";
        // Equal starts: the longer one is the first; the shorter lies inside it.
        QTest::newRow("equal starts") << "09:00-10:00 12; 09:00-12:00 2" << false << "09:00-10:00 1; 09:00-12:00 2";
        // Ends meeting: merged into one row spanning both on the shared day.
        QTest::newRow("ends meet") << "09:00-10:00 1; 10:00-11:00 1" << false << "09:00-11:00 1";
        // Both keep their unshared days and the merged row follows the higher row's place.
        QTest::newRow("overlap keeping both") << "09:00-12:00 12; 08:00-09:00 5; 11:00-14:00 13" << false
                                              << "09:00-12:00 2; 08:00-09:00 5; 11:00-14:00 3; 09:00-14:00 1";
        // Rows 0 and 3 become 08:00-10:00 in the place of the higher row, at the end. The Tuesday
        // pair stays, because one call settles one conflict.
        QTest::newRow("only the first conflict") << "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2; 08:30-10:00 1"
                                                 << false << "12:00-13:00 2; 12:30-14:00 2; 08:00-10:00 1";
        // After the Monday pair, the search goes on with the Tuesday rows, which become
        // 12:00-14:00. It stops when no pair is left.
        QTest::newRow("every conflict") << "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2; 08:30-10:00 1" << true
                                        << "12:00-14:00 2; 08:00-10:00 1";
        // Pattern characters in the days (never written by the editor) must not hang the merge.
        QTest::newRow("caret days") << "09:00-10:00 ^; 09:00-10:00 ^" << true << "09:00-10:00 ^; 09:00-10:00 ^";
        QTest::newRow("backslash days") << "09:00-10:00 \\; 09:00-11:00 \\" << true << "09:00-10:00 \\; 09:00-11:00 \\";
        // The first two rows become 08:00-10:00, which in turn touches the third. A merged row
        // must therefore take part in the next search.
        QTest::newRow("chain") << "08:00-09:00 1; 09:00-10:00 1; 10:00-11:00 1" << true << "08:00-11:00 1";
    }

    void mergeIntervals()
    {
        QFETCH(QString, rows);
        QFETCH(bool, mergeAll);
        QFETCH(QString, after);
        HsClientManager manager(nullptr, nowhere);
        // The rows the schedule editor shows stay a sound model through every merge.
        QAbstractItemModelTester tester(
            manager.intervalModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        setRows(manager, rows);
        // Created after setRows(), so that it counts just what the merge sends.
        QSignalSpy today(&manager, &HsClientManager::todayListChanged);
        // The single merge is called without an argument on purpose, so that the default is tested
        // too.
        if (mergeAll)
            manager.mergeIntervals(true);
        else
            manager.mergeIntervals();
        QCOMPARE(rowsText(manager), after);
        // The rows with pattern characters are expected back unchanged, so nothing is claimed
        // about their conflicts.
        if (mergeAll && !rows.contains(QLatin1Char('^')) && !rows.contains(QLatin1Char('\\')))
            QCOMPARE(manager.checkIntervals(), QList<int> {});
        // Editing rules leave today's list to its own triggers.
        QCOMPARE(today.count(), 0);
    }

    void mergeGoesThroughTheModel()
    {
        HsClientManager manager(nullptr, nowhere);
        QAbstractItemModelTester tester(
            manager.intervalModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        setRows(manager, QStringLiteral("09:00-12:00 12; 11:00-14:00 1"));
        QAbstractItemModel* model = manager.intervalModel();
        QStringList events;
        connect(model, &QAbstractItemModel::rowsRemoved, this,
            [&events](const QModelIndex&, int first) { events << QStringLiteral("removed %1").arg(first); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
            [&events](const QModelIndex&, int first) { events << QStringLiteral("inserted %1").arg(first); });
        // Does not occur in the expected events: a merge must not edit rows in place but take them
        // out and insert the result.
        connect(model, &QAbstractItemModel::dataChanged, this, [&events] { events << QStringLiteral("changed"); });
        connect(manager.intervalModel(), &QQmlObjectListModelBase::countChanged, this,
            [&events, &manager] { events << QStringLiteral("count %1").arg(manager.intervalModel()->count()); });
        // The higher row leaves first, so that the number of the lower one stays valid. Then
        // 09:00-12:00 with Tuesday comes in as row 0 and the merged 09:00-14:00 with Monday as row
        // 1. The count passes through 1, 0, 1 and 2.
        manager.mergeIntervals();
        QCOMPARE(events,
            (QStringList {
                "removed 1", "count 1", "removed 0", "count 0", "inserted 0", "count 1", "inserted 1", "count 2" }));
        // Rows that come out of a merge must belong to the model like the others, or it would not
        // delete them.
        for (const HsInterval* interval : *manager.intervals())
            QCOMPARE(interval->parent(), manager.intervalModel());
    }

    void addEmptyInterval()
    {
        HsClientManager manager(nullptr, nowhere);
        setRows(manager, QStringLiteral("09:00-10:00 1"));
        manager.addEmptyInterval();
        // The new row runs from noon to midnight without days, so it conflicts with no row and
        // applies to no day until one is chosen.
        QCOMPARE(rowsText(manager), QStringLiteral("09:00-10:00 1; 12:00-24:00 -"));
        QCOMPARE(manager.intervals()->at(1)->parent(), manager.intervalModel());
        QCOMPARE(manager.checkIntervals(), QList<int> {});
    }

    void checkImmediatelyBlock_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("blocks");
        const QString row = QStringLiteral("16:00-17:00 1");
        // Times are compared by the minute and both ends are included: 17:00:59 still blocks and
        // 17:01 does not.
        QTest::newRow("end minute counts") << row << int(HsAppModeClass::Schedule) << at(1, "17:00") << true;
        QTest::newRow("seconds in the end minute")
            << row << int(HsAppModeClass::Schedule) << at(1, "17:00").addSecs(59) << true;
        QTest::newRow("after the end") << row << int(HsAppModeClass::Schedule) << at(1, "17:01") << false;
        QTest::newRow("start minute") << row << int(HsAppModeClass::Schedule) << at(1, "16:00") << true;
        QTest::newRow("before the start") << row << int(HsAppModeClass::Schedule) << at(1, "15:59") << false;
        // At 16:59 the row would apply, so the mode alone decides in this case and the next.
        QTest::newRow("manual mode") << row << int(HsAppModeClass::Manual) << at(1, "16:59") << false;
        QTest::newRow("pomodoro mode") << row << int(HsAppModeClass::Pomodoro) << at(1, "16:59") << false;
        QTest::newRow("other day") << row << int(HsAppModeClass::Schedule) << at(2, "16:30") << false;
        // The row ends at 86400 seconds, past the last minute of the day, so 23:59 is still
        // inside.
        QTest::newRow("late on Sunday") << "22:00-24:00 7" << int(HsAppModeClass::Schedule) << at(7, "23:59") << true;
        // The day and the time fit just the second row, so the search must not stop at the first
        // one.
        QTest::newRow("second row") << "08:00-09:00 1; 16:00-17:00 13" << int(HsAppModeClass::Schedule)
                                    << at(3, "16:30") << true;
        QTest::newRow("no rows") << "" << int(HsAppModeClass::Schedule) << at(1, "16:30") << false;
    }

    void checkImmediatelyBlock()
    {
        QFETCH(QString, rows);
        QFETCH(int, mode);
        QFETCH(QDateTime, now);
        QFETCH(bool, blocks);
        FakeClock clock(now);
        HsClientManager manager(nullptr, nowhere);
        setRows(manager, rows);
        manager.set_appMode(mode);
        QCOMPARE(manager.checkImmediatelyBlock(), blocks);
    }

    // The column today lists the rows that have yet to start today, in seconds since midnight, and
    // active tells whether one is running now. The column daysToNext is 0 when today still has
    // such a row or when no row has a day at all; otherwise it counts the days to the next weekday
    // with a row, up to 7.
    void updateTodayList_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("today");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("daysToNext");

        QTest::newRow("no rows") << "" << at(3, "08:00") << QStringList {} << false << 0;
        QTest::newRow("rows without days")
            << "09:00-10:00 -; 12:00-24:00 -" << at(3, "08:00") << QStringList {} << false << 0;
        // At 08:00 the row 07:00-09:00 is running, so it sets the flag and stays out of the list.
        // The other two are sorted by start: 09:00 is 32400 and 10:00 is 36000.
        QTest::newRow("sorted by start, one running") << "10:00-11:00 3; 09:00-09:30 3; 07:00-09:00 3" << at(3, "08:00")
                                                      << QStringList { "32400-34200", "36000-39600" } << true << 0;
        QTest::newRow("default row") << "12:00-24:00 3" << at(3, "08:00") << QStringList { "43200-86400" } << false
                                     << 0;
        // By noon both rows are over, and the next Wednesday is a full week away: 7, not 0.
        QTest::newRow("all ended today") << "07:00-09:00 3; 10:00-11:00 3" << at(3, "12:00") << QStringList {} << false
                                         << 7;
        // The distance wraps around the week: from weekday 3 to weekday 1 it is 1 - 3 + 7 = 5.
        QTest::newRow("Wednesday, rows on Monday") << "09:00-10:00 1" << at(3, "12:00") << QStringList {} << false << 5;
        QTest::newRow("Sunday, rows on Monday") << "09:00-10:00 1" << at(7, "12:00") << QStringList {} << false << 1;
        QTest::newRow("Saturday, rows on Sunday") << "09:00-10:00 7" << at(6, "12:00") << QStringList {} << false << 1;
        QTest::newRow("Sunday, rows on Saturday") << "09:00-10:00 6" << at(7, "12:00") << QStringList {} << false << 6;
        // Counted from Friday, Monday is 3 days away, Tuesday 4 and Friday itself 7. The smallest
        // distance wins.
        QTest::newRow("nearest of several days")
            << "09:00-10:00 15; 09:00-10:00 2" << at(5, "12:00") << QStringList {} << false << 3;
        // Here the end is exclusive and the start inclusive: a row ending at 08:00 is over at
        // 08:00, and one starting then is running. checkImmediatelyBlock() differs, as it still
        // counts the end minute.
        QTest::newRow("ends exactly now") << "07:00-08:00 3" << at(3, "08:00") << QStringList {} << false << 7;
        QTest::newRow("starts exactly now") << "08:00-09:00 3" << at(3, "08:00") << QStringList {} << true << 7;
        // A running row does not count as a coming one, so the distance goes to Thursday, one day
        // ahead.
        QTest::newRow("running, nothing later, other day")
            << "07:00-09:00 3; 10:00-11:00 4" << at(3, "08:00") << QStringList {} << true << 1;
        QTest::newRow("later today and other days")
            << "10:00-11:00 34" << at(3, "08:00") << QStringList { "36000-39600" } << false << 0;
    }

    void updateTodayList()
    {
        QFETCH(QString, rows);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, today);
        QFETCH(bool, active);
        QFETCH(int, daysToNext);
        FakeClock clock(now);
        HsClientManager manager(nullptr, nowhere);
        // Before the first run the value is -1, which is distinct from the 0 that a run gives for
        // a schedule without days.
        QCOMPARE(manager.daysToNextBlock(), -1);
        setRows(manager, rows);
        manager.updateTodayList();
        QCOMPARE(manager.todayList(), today);
        QCOMPARE(manager.hasActiveInterval(), active);
        QCOMPARE(manager.daysToNextBlock(), daysToNext);
    }

    void updateTodayListNotifications()
    {
        FakeClock clock(at(3, "08:00"));
        HsClientManager manager(nullptr, nowhere);
        setRows(manager, QStringLiteral("07:00-09:00 3; 09:00-10:00 1"));
        // The first run brings the values to true and 5 before the spies are attached, so the
        // second run starts from settled values.
        manager.updateTodayList();

        QSignalSpy active(&manager, &HsClientManager::hasActiveIntervalChanged);
        QSignalSpy days(&manager, &HsClientManager::daysToNextBlockChanged);
        QSignalSpy today(&manager, &HsClientManager::todayListChanged);
        manager.updateTodayList();
        // Each value passes through its reset within one run.
        QCOMPARE(active.count(), 2);
        // The flag is first reset to false and then set to true again, although the result is the
        // same as before. A listener sees both steps.
        QCOMPARE(active.at(0).at(0).toBool(), false);
        QCOMPARE(active.at(1).at(0).toBool(), true);
        QCOMPARE(days.count(), 2);
        QCOMPARE(days.at(0).at(0).toInt(), 0);
        QCOMPARE(days.at(1).at(0).toInt(), 5);
        // The running row is not listed and the other belongs to Monday, so the list is empty
        // before and after and sends nothing.
        QCOMPARE(today.count(), 0);
    }

    void editingAloneDoesNotRecompute()
    {
        FakeClock clock(at(3, "08:00"));
        HsClientManager manager(nullptr, nowhere);
        setRows(manager, QStringLiteral("10:00-11:00 3"));
        manager.updateTodayList();
        QSignalSpy today(&manager, &HsClientManager::todayListChanged);
        manager.intervals()->at(0)->set_start(parseTime(QStringLiteral("09:00")));
        manager.addEmptyInterval();
        // Moves the faked time to 08:30. No event loop runs in this test, so the clock timer
        // cannot tick and recompute the list behind its back.
        clock.advance(30 * 60);
        QCOMPARE(today.count(), 0);
        QCOMPARE(manager.todayList(), QStringList { "36000-39600" });

        // A change of the end time is a trigger.
        manager.set_unblockTime(1);
        // The start is now 32400, the 09:00 set above, so the trigger has taken up the edit made
        // before. The added row has no days and stays out.
        QCOMPARE(manager.todayList(), QStringList { "32400-39600" });
    }

    void clockWatch_data()
    {
        // The column jump is the change of the faked time in seconds, and an empty zone leaves the
        // time zone alone. The column runs is the number of recomputations that must follow.
        QTest::addColumn<qint64>("jump");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("runs");

        QTest::newRow("forward one hour")
            << qint64(3600) << "" << QStringList { "System time was changed: 3600 seconds" } << 1;
        QTest::newRow("back one hour") << qint64(-3600) << ""
                                       << QStringList { "System time was changed: -3600 seconds" } << 1;
        QTest::newRow("30 seconds") << qint64(30) << "" << QStringList {} << 0;
        // The limit itself is still tolerated: 60 seconds pass in silence and 61 are reported.
        QTest::newRow("exactly 60 seconds") << qint64(60) << "" << QStringList {} << 0;
        QTest::newRow("61 seconds") << qint64(61) << "" << QStringList { "System time was changed: 61 seconds" } << 1;
        QTest::newRow("zone change")
            << qint64(0) << "Asia/Tokyo"
            << QStringList { "System time zone was changed: from QTimeZone(\"UTC\") to QTimeZone(\"Asia/Tokyo\")" }
            << 1;
        // Time and zone are handled separately, each with its own message and its own
        // recomputation, and the time comes first.
        QTest::newRow("both") << qint64(-7200) << "Europe/Berlin"
                              << QStringList { "System time was changed: -7200 seconds",
                                     "System time zone was changed: from QTimeZone(\"UTC\") to "
                                     "QTimeZone(\"Europe/Berlin\")" }
                              << 2;
    }

    void clockWatch()
    {
        QFETCH(qint64, jump);
        QFETCH(QString, zone);
        QFETCH(QStringList, log);
        QFETCH(int, runs);

        FakeClock clock(at(3, "12:00"));
        HsClientManager manager(nullptr, nowhere);
        // The timer is reached by its object name among the manager's children, so renaming it
        // there breaks this lookup.
        auto* timer = manager.findChild<QTimer*>(QStringLiteral("clockTimer"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // Rows only on Monday: every run reports 0 and then 5 for daysToNextBlock.
        setRows(manager, QStringLiteral("09:00-10:00 1"));
        QSignalSpy days(&manager, &HsClientManager::daysToNextBlockChanged);

        // Shortened from one second so that the ticks come quickly. The first wait lets a tick
        // pass with the clock untouched, which must not recompute anything.
        timer->setInterval(5);
        QSignalSpy ticks(timer, &QTimer::timeout);
        QVERIFY(ticks.wait());
        QCOMPARE(days.count(), 0);

        // No events are processed between this jump and the installation of the handler, so no
        // tick can report the change before the log is being captured.
        clock.advance(jump);
        if (!zone.isEmpty())
            clock.setZone(QTimeZone(zone.toUtf8()));
        capturedLog.clear();
        // While this handler is installed, Qt Test's own one receives nothing, so the expected
        // reports are not taken for stray warnings.
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        ticks.clear();
        // The result is kept and checked after the old handler is back. A failing check leaves the
        // function at once and would otherwise keep captureLog() installed for later tests.
        const bool ticked = ticks.wait();
        // Later ticks must find nothing new.
        QTest::qWait(30);
        qInstallMessageHandler(previous);
        QVERIFY(ticked);

        QCOMPARE(capturedLog, log);
        // Each run sends two signals, the reset and the result, so the case with both changes
        // expects 4 and the silent ones 0.
        QCOMPARE(days.count(), 2 * runs);
    }
};

// The application object provides the event dispatcher that the clock timer needs in order to tick
// during the waits.
QTEST_MAIN(TestSchedule)
#include "tst_schedule.moc"
