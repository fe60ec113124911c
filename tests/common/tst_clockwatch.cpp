// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The clock watch both programs use, driven by the fake clock.
#include "fakeclock.h"
#include "hsclockwatch.h"

#include <QTest>

namespace {
// Checks what HsClockWatch reports and logs when the time or the zone changes between two
// readings. A FakeClock stands in for the system clock, and recordLog() gathers the messages in
// logLines while it is installed as Qt's message handler. logLines is shared by all rows, so
// check() clears it before each use.
QStringList logLines;
void recordLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logLines << message;
}
} // namespace

class TestClockWatch : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        // The rows wrap their numbers in qint64() because QTest insists on the column's exact
        // type; a plain int would stop the test.
        QTest::addColumn<qint64>("move"); // UTC seconds
        QTest::addColumn<QString>("zone"); // new zone, empty for none
        QTest::addColumn<bool>("jumped");
        QTest::addColumn<bool>("zoneChanged");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("a second") << qint64(1) << "" << false << false << QStringList();
        // 60 s either way is still no jump, 61 s is: these four rows pin the limit from both
        // sides.
        QTest::newRow("exactly 60 s forward") << qint64(60) << "" << false << false << QStringList();
        QTest::newRow("exactly 60 s back") << qint64(-60) << "" << false << false << QStringList();
        QTest::newRow("61 s forward") << qint64(61) << "" << true << false
                                      << QStringList { "System time was changed: 61 seconds" };
        QTest::newRow("61 s back") << qint64(-61) << "" << true << false
                                   << QStringList { "System time was changed: -61 seconds" };
        // A sleep looks just like a clock set forward: only the distance between two readings
        // counts.
        QTest::newRow("two-hour sleep") << qint64(7200) << "" << true << false
                                        << QStringList { "System time was changed: 7200 seconds" };
        QTest::newRow("zone change") << qint64(1) << "Asia/Tokyo" << false << true
                                     << QStringList { "System time zone was changed: from QTimeZone(\"UTC\") to "
                                                      "QTimeZone(\"Asia/Tokyo\")" };
        // Both changes in one check give two messages, the time before the zone; the list
        // comparison fixes that order.
        QTest::newRow("both") << qint64(-3600) << "Europe/Berlin" << true << true
                              << QStringList { "System time was changed: -3600 seconds",
                                     "System time zone was changed: from QTimeZone(\"UTC\") to "
                                     "QTimeZone(\"Europe/Berlin\")" };
    }
    void check()
    {
        QFETCH(qint64, move);
        QFETCH(QString, zone);
        FakeClock clock;
        // Made after the fake clock and before it moves, so that the watch's first reading is the
        // fake start time. The delta expected below is measured from there.
        HsClockWatch watch;
        clock.advance(move);
        if (!zone.isEmpty())
            clock.setZone(QTimeZone(zone.toUtf8()));

        logLines.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordLog);
        const HsClockWatch::Change change = watch.check();
        // The reading is kept: the next check compares with it and finds nothing new.
        const HsClockWatch::Change next = watch.check();
        // Put back before the first comparison: a failing QCOMPARE leaves the function at once and
        // would leave recordLog installed.
        qInstallMessageHandler(previous);

        QCOMPARE(change.now, clock.utcSecs());
        QCOMPARE(change.delta, move);
        QTEST(change.jumped, "jumped");
        QTEST(change.zoneChanged, "zoneChanged");
        // Covers both checks, so a second message for the same change would fail here.
        QTEST(logLines, "log");
        QCOMPARE(next.delta, qint64(0));
        QVERIFY(!next.jumped && !next.zoneChanged);
    }

    // Daylight saving moves the wall clock, not UTC or the zone: no change at all.
    void daylightSavingIsNoChange()
    {
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid())
            QSKIP("no time zone database");
        // One minute before Berlin's clocks go from 2:00 to 3:00. 60 s later the wall clock shows
        // 3:00, 61 minutes on, while UTC moved by 60 s, which is within the limit. A watch that
        // compared local times would see 3660 s and report a jump.
        FakeClock clock(QDateTime(QDate(2026, 3, 29), QTime(1, 59)), berlin);
        HsClockWatch watch;
        clock.advance(60);
        QCOMPARE(clock.localTime(), QTime(3, 0));
        const HsClockWatch::Change change = watch.check();
        QVERIFY(!change.jumped && !change.zoneChanged);
    }
};

QTEST_GUILESS_MAIN(TestClockWatch)
#include "tst_clockwatch.moc"
