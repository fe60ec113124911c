// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The schedule as the GUI edits it: the rules applied to its rows through the model, the preview
// and the mode page's question in the link's modes, and the triggers of today's list.
#include "fakeclock.h"
#include "hsappmodeclass.h"
#include "hsscheduleeditor.h"
#include "hsserverlink.h"
#include "schedulecases.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ScheduleCases;

namespace {
// Nothing listens there: the link stays disconnected and these tests never meet a server.
const QUrl nowhere(QStringLiteral("ws://127.0.0.1:1"));

// Replaces the editor's whole schedule with the rows written in the text. A row reads "start-end
// days" with day digits from 1 for Monday to 7 for Sunday, so "16:00-17:00 13" is Monday and
// Wednesday, and "; " parts the rows. It fills the list only: a test that needs today's list must
// call updateTodayList() afterwards.
void setRows(HsScheduleEditor& editor, const QString& rows)
{
    editor.intervals()->clear();
    for (HsInterval* interval : parseRows(rows))
        editor.intervals()->append(interval);
}

// The qualifier is needed: inside this namespace an unqualified rowsText would find only this
// function, which takes an editor and not a list.
QString rowsText(const HsScheduleEditor& editor)
{
    return ScheduleCases::rowsText(editor.intervals()->toList());
}

// A Qt message handler is a plain function without user data, so what it collects has to live
// outside the test object. It outlasts a single data row, which is why clockWatch() clears it
// before use.
QStringList capturedLog;
// Stands in for QTest's own message handler while clockWatch() waits for a tick. Nothing is passed
// on, so failOnWarning, which works inside QTest's handler, sees no message until the previous
// handler is back.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // The prefix fits both expected texts, "System time was changed" and "System time zone was
    // changed". Other messages are dropped, so they can't upset the exact comparison of the log.
    if (message.startsWith(QLatin1String("System time")))
        capturedLog << message;
}
} // namespace

// Drives a schedule editor through rows written as short texts and compares what it answers, what
// its model signals and when it recomputes. Each test builds its own link and editor, and a fake
// clock before them where the result depends on the time. Slots ending in _data fill the table
// from which QTest runs the slot of the same name once per row. Rows are set first; results about
// today then need an explicit update or a trigger, since editing alone leaves them as they were.
class TestScheduleEditor : public QObject {
    Q_OBJECT

private slots:
    // A failed connection or a stray warning is a fault here.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // The shared table has to provide the columns "rows" and "pair" with just the types fetched
    // below, because QFETCH aborts the test on an unknown name or another type.
    void checkIntervals_data() { conflicts(); }

    void checkIntervals()
    {
        QFETCH(QString, rows);
        QFETCH(QList<int>, pair);
        // Declared before the editor, which gets its address, so that it is destroyed after the
        // editor. The other tests keep the same order.
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        setRows(editor, rows);
        // The answer is a list of numbers; an empty list stands for a schedule without a conflict,
        // as the later tests use it.
        QCOMPARE(editor.checkIntervals(), pair);
    }

    void mergeIntervals_data() { merges(); }

    void mergeIntervals()
    {
        QFETCH(QString, rows);
        QFETCH(bool, mergeAll);
        QFETCH(QString, after);
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        // The rows the schedule editor shows stay a sound model through every merge.
        QAbstractItemModelTester tester(editor.intervalModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        setRows(editor, rows);
        // Created after setRows(), so it counts what the merge itself sets off and nothing from
        // filling the rows.
        QSignalSpy today(&editor, &HsScheduleEditor::todayListChanged);
        // The false case uses the call without an argument, so the table also pins down that
        // leaving it out means not merging everything.
        if (mergeAll)
            editor.mergeIntervals(true);
        else
            editor.mergeIntervals();
        QCOMPARE(rowsText(editor), after);
        // After merging everything no conflicting pair may be left. Rows written with '^' or '\'
        // are exempt from this check, and so is the plain merge, which may leave a conflict
        // standing.
        if (mergeAll && !rows.contains(QLatin1Char('^')) && !rows.contains(QLatin1Char('\\')))
            QCOMPARE(editor.checkIntervals(), QList<int> {});
        // Editing rules leave today's list to its own triggers.
        QCOMPARE(today.count(), 0);
    }

    // Records the model's signals in the order they are sent, to show that a merge takes rows out
    // and puts new ones in through the model, so that an attached view can follow each step.
    void mergeGoesThroughTheModel()
    {
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        QAbstractItemModelTester tester(editor.intervalModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Both rows cover Monday and overlap there from 11:00 to 12:00, while Tuesday belongs to
        // the first row alone.
        setRows(editor, QStringLiteral("09:00-12:00 12; 11:00-14:00 1"));
        QAbstractItemModel* model = editor.intervalModel();
        QStringList events;
        connect(model, &QAbstractItemModel::rowsRemoved, this,
            [&events](const QModelIndex&, int first) { events << QStringLiteral("removed %1").arg(first); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
            [&events](const QModelIndex&, int first) { events << QStringLiteral("inserted %1").arg(first); });
        // Listened to only to prove its absence: the expected list holds no "changed", so rows are
        // replaced and not edited in place.
        connect(model, &QAbstractItemModel::dataChanged, this, [&events] { events << QStringLiteral("changed"); });
        // Reads the count while the signal is being delivered, so the test fails if the signal
        // comes before the count is up to date.
        connect(editor.intervalModel(), &HsObjectListModelBase::countChanged, this,
            [&events, &editor] { events << QStringLiteral("count %1").arg(editor.intervalModel()->count()); });
        editor.mergeIntervals();
        // Rows leave from the back, 1 before 0, so the index of the row still to go stays right.
        // The count is announced after each single step: 1, 0, then 1 and 2 again.
        QCOMPARE(events,
            (QStringList {
                "removed 1", "count 1", "removed 0", "count 0", "inserted 0", "count 1", "inserted 1", "count 2" }));
        // The model must be the QObject parent of the new rows as well, since the parent deletes
        // them in the end.
        for (const HsInterval* interval : *editor.intervals())
            QCOMPARE(interval->parent(), editor.intervalModel());
    }

    void addEmptyInterval()
    {
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        setRows(editor, QStringLiteral("09:00-10:00 1"));
        // The new row goes to the end with 12:00-24:00 and no days, which the text form writes as
        // "-".
        editor.addEmptyInterval();
        QCOMPARE(rowsText(editor), QStringLiteral("09:00-10:00 1; 12:00-24:00 -"));
        QCOMPARE(editor.intervals()->at(1)->parent(), editor.intervalModel());
        QCOMPARE(editor.checkIntervals(), QList<int> {});
    }

    void checkImmediatelyBlock_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("blocks");
        const QString row = QStringLiteral("16:00-17:00 1");
        // Both ends count by whole minutes here: 16:00 and everything up to 17:00:59 block, 15:59
        // and 17:01 don't. scheduleBlockEnd() below judges the same edges differently.
        QTest::newRow("end minute counts") << row << int(HsAppModeClass::Schedule) << at(1, "17:00") << true;
        QTest::newRow("seconds in the end minute")
            << row << int(HsAppModeClass::Schedule) << at(1, "17:00").addSecs(59) << true;
        QTest::newRow("after the end") << row << int(HsAppModeClass::Schedule) << at(1, "17:01") << false;
        QTest::newRow("start minute") << row << int(HsAppModeClass::Schedule) << at(1, "16:00") << true;
        QTest::newRow("before the start") << row << int(HsAppModeClass::Schedule) << at(1, "15:59") << false;
        // The moment lies inside the interval, so the mode alone makes the answer false.
        QTest::newRow("manual mode") << row << int(HsAppModeClass::Manual) << at(1, "16:59") << false;
        QTest::newRow("pomodoro mode") << row << int(HsAppModeClass::Pomodoro) << at(1, "16:59") << false;
        QTest::newRow("other day") << row << int(HsAppModeClass::Schedule) << at(2, "16:30") << false;
        QTest::newRow("late on Sunday") << "22:00-24:00 7" << int(HsAppModeClass::Schedule) << at(7, "23:59") << true;
        // On Wednesday the first row doesn't apply, so the search has to go on to the second,
        // whose days are 1 and 3.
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
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        setRows(editor, rows);
        // The editor takes the mode from the link, so it has to be set before the question is
        // asked.
        link.set_appMode(mode);
        QCOMPARE(editor.checkImmediatelyBlock(), blocks);
    }

    // What the mode page asks before switching to Schedule: the end of the block the server
    // would start at once, by the server's own rule.
    void scheduleBlockEnd_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("sites");
        QTest::addColumn<qint64>("unblockTime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("end");
        const QString row = QStringLiteral("16:00-17:00 1");
        const QString site = QStringLiteral(R"({"isWhite":false,"sites":["news.example.org"]})");
        // The result is the end in seconds of the day, 17 * 3600 = 61200, or -1 when no block
        // would start.
        QTest::newRow("inside the interval") << row << site << qint64(0) << at(1, "16:30") << 61200;
        // Here the start and the end are both outside: 16:00:00 and 17:00:00 give -1, and 16:00:01
        // is the first second that gives 61200.
        QTest::newRow("at its start") << row << site << qint64(0) << at(1, "16:00") << -1;
        QTest::newRow("a second after its start") << row << site << qint64(0) << at(1, "16:00").addSecs(1) << 61200;
        QTest::newRow("at its end") << row << site << qint64(0) << at(1, "17:00") << -1;
        QTest::newRow("other day") << row << site << qint64(0) << at(2, "16:30") << -1;
        // An end at 24:00 stays on the same day as 24 * 3600 = 86400 and doesn't wrap to 0.
        QTest::newRow("until midnight") << "22:00-24:00 7" << site << qint64(0) << at(7, "23:59") << 86400;
        // Rows, sites and moment are those of the first case; the end time set on the link alone
        // turns 61200 into -1.
        QTest::newRow("a block runs") << row << site << qint64(4102444800) << at(1, "16:30") << -1;
        QTest::newRow("no sites") << row << R"({"isWhite":false,"sites":[]})" << qint64(0) << at(1, "16:30") << -1;
        QTest::newRow("no block list") << row << "" << qint64(0) << at(1, "16:30") << -1;
        QTest::newRow("sites not a list")
            << row << R"({"isWhite":false,"sites":"news.example.org"})" << qint64(0) << at(1, "16:30") << -1;
    }
    void scheduleBlockEnd()
    {
        QFETCH(QString, rows);
        QFETCH(QString, sites);
        QFETCH(qint64, unblockTime);
        QFETCH(QDateTime, now);
        FakeClock clock(now);
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        setRows(editor, rows);
        // Without a text the setter isn't called at all, so this case covers a link that was never
        // given a block list, not one given an empty object.
        if (!sites.isEmpty())
            link.set_blockList(QJsonDocument::fromJson(sites.toUtf8()).object());
        link.set_unblockTime(unblockTime);
        QTEST(editor.scheduleBlockEnd(), "end");
    }

    void updateTodayList_data() { today(); }

    void updateTodayList()
    {
        QFETCH(QString, rows);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, today);
        QFETCH(bool, active);
        QFETCH(int, daysToNext);
        FakeClock clock(now);
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        // -1 is the value before the first run; it shows that building the editor computes nothing
        // yet.
        QCOMPARE(editor.daysToNextBlock(), -1);
        setRows(editor, rows);
        editor.updateTodayList();
        QCOMPARE(editor.todayList(), today);
        QCOMPARE(editor.hasActiveInterval(), active);
        QCOMPARE(editor.daysToNextBlock(), daysToNext);
    }

    void updateTodayListNotifications()
    {
        FakeClock clock(at(3, "08:00"));
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        // On Wednesday at 08:00 the first row is active. The next block is Monday's, 1 + 7 - 3 = 5
        // days away.
        setRows(editor, QStringLiteral("07:00-09:00 3; 09:00-10:00 1"));
        editor.updateTodayList();

        QSignalSpy active(&editor, &HsScheduleEditor::hasActiveIntervalChanged);
        QSignalSpy days(&editor, &HsScheduleEditor::daysToNextBlockChanged);
        QSignalSpy today(&editor, &HsScheduleEditor::todayListChanged);
        // A second run on the same input: the results are equal to those before, so the signals
        // counted below come from the run itself and not from a new outcome.
        editor.updateTodayList();
        // Each value passes through its reset within one run.
        QCOMPARE(active.count(), 2);
        QCOMPARE(active.at(0).at(0).toBool(), false);
        QCOMPARE(active.at(1).at(0).toBool(), true);
        QCOMPARE(days.count(), 2);
        QCOMPARE(days.at(0).at(0).toInt(), 0);
        QCOMPARE(days.at(1).at(0).toInt(), 5);
        // Today's list behaves differently: the same content again sends no signal.
        QCOMPARE(today.count(), 0);
    }

    void editingAloneDoesNotRecompute()
    {
        FakeClock clock(at(3, "08:00"));
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        setRows(editor, QStringLiteral("10:00-11:00 3"));
        editor.updateTodayList();
        QSignalSpy today(&editor, &HsScheduleEditor::todayListChanged);
        editor.intervals()->at(0)->set_start(parseTime(QStringLiteral("09:00")));
        editor.addEmptyInterval();
        // No event loop runs in this test, so the editor's clock timer can't fire and take the
        // half hour for a changed system time.
        clock.advance(30 * 60);
        QCOMPARE(today.count(), 0);
        QCOMPARE(editor.todayList(), QStringList { "36000-39600" });

        // A change of the end time is a trigger.
        link.set_unblockTime(1);
        // The run picks up the edit made earlier: the start is now 9 * 3600 = 32400. The added row
        // has no days and yields no entry.
        QCOMPARE(editor.todayList(), QStringList { "32400-39600" });
    }

    void clockWatch_data()
    {
        QTest::addColumn<qint64>("jump");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("runs");

        QTest::newRow("forward one hour")
            << qint64(3600) << "" << QStringList { "System time was changed: 3600 seconds" } << 1;
        QTest::newRow("back one hour") << qint64(-3600) << ""
                                       << QStringList { "System time was changed: -3600 seconds" } << 1;
        QTest::newRow("30 seconds") << qint64(30) << "" << QStringList {} << 0;
        // The limit is exclusive: a jump of 60 seconds passes unnoticed, 61 is reported.
        QTest::newRow("exactly 60 seconds") << qint64(60) << "" << QStringList {} << 0;
        QTest::newRow("61 seconds") << qint64(61) << "" << QStringList { "System time was changed: 61 seconds" } << 1;
        QTest::newRow("zone change")
            << qint64(0) << "Asia/Tokyo"
            << QStringList { "System time zone was changed: from QTimeZone(\"UTC\") to QTimeZone(\"Asia/Tokyo\")" }
            << 1;
        // One tick finds both changes, logs the jump before the zone and recomputes once for each,
        // hence 2 runs.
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
        HsServerLink link(nullptr, nowhere);
        HsScheduleEditor editor(&link);
        // The timer is found by its object name, so renaming it in the editor breaks this test.
        auto* timer = editor.findChild<QTimer*>(QStringLiteral("clockTimer"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // Rows only on Monday: every run reports 0 and then 5 for daysToNextBlock.
        setRows(editor, QStringLiteral("09:00-10:00 1"));
        QSignalSpy days(&editor, &HsScheduleEditor::daysToNextBlockChanged);

        // Shortens the wait from a second to milliseconds. The first tick, with the clock unmoved,
        // must not recompute anything.
        timer->setInterval(5);
        QSignalSpy ticks(timer, &QTimer::timeout);
        QVERIFY(ticks.wait());
        QCOMPARE(days.count(), 0);

        // The jump and the zone are both set before events are processed again, so the next tick
        // meets them together.
        clock.advance(jump);
        if (!zone.isEmpty())
            clock.setZone(QTimeZone(zone.toUtf8()));
        capturedLog.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureLog);
        ticks.clear();
        // The result is kept and checked only after the handler is restored, because a failing
        // QVERIFY returns at once and would leave captureLog installed for later tests.
        const bool ticked = ticks.wait();
        // Later ticks must find nothing new.
        QTest::qWait(30);
        qInstallMessageHandler(previous);
        QVERIFY(ticked);

        QCOMPARE(capturedLog, log);
        // Each run signals twice, the reset and the result. In all cases the moved clock still
        // shows Wednesday, so the result stays 5.
        QCOMPARE(days.count(), 2 * runs);
    }
};

QTEST_MAIN(TestScheduleEditor)
#include "tst_scheduleeditor.moc"
