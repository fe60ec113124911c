// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The block lengths hushwellctl takes, and the Timer page's limits.
#include "hsctlduration.h"

#include <QTest>
#include <QTimeZone>

// Lets the error type be stored in a QVariant, as the values of a test data column are.
Q_DECLARE_METATYPE(HsCtlDuration::Error)

class TestCtlDuration : public QObject {
    Q_OBJECT

private slots:
    void blockEnd_data()
    {
        // The limits are inclusive: one minute and 24 hours are both accepted, in hours or in
        // minutes.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qint64>("seconds"); // from now; 0 with an error
        QTest::addColumn<HsCtlDuration::Error>("error");
        using E = HsCtlDuration::Error;

        QTest::newRow("minutes") << QStringList { "25m" } << qint64(1500) << E::None;
        QTest::newRow("min") << QStringList { "45min" } << qint64(2700) << E::None;
        QTest::newRow("hours and minutes") << QStringList { "1h30m" } << qint64(5400) << E::None;
        QTest::newRow("hours, bare minutes") << QStringList { "1h30" } << qint64(5400) << E::None;
        QTest::newRow("hours") << QStringList { "2h" } << qint64(7200) << E::None;
        // Units are read in either case: 3600 + 5 * 60 = 3900.
        QTest::newRow("capitals") << QStringList { "1H5M" } << qint64(3900) << E::None;
        QTest::newRow("a number is minutes") << QStringList { "90" } << qint64(5400) << E::None;
        QTest::newRow("shortest") << QStringList { "1" } << qint64(60) << E::None;
        QTest::newRow("longest") << QStringList { "24h" } << qint64(86400) << E::None;
        QTest::newRow("longest in minutes") << QStringList { "1440" } << qint64(86400) << E::None;

        // Zero is well formed, so it is reported as too short and not as a wrong form; likewise
        // 1441 minutes is too long.
        QTest::newRow("nothing") << QStringList { "0" } << qint64(0) << E::TooShort;
        QTest::newRow("no minutes") << QStringList { "0h0m" } << qint64(0) << E::TooShort;
        QTest::newRow("a minute past the day") << QStringList { "24h1m" } << qint64(0) << E::TooLong;
        QTest::newRow("too many minutes") << QStringList { "1441" } << qint64(0) << E::TooLong;
        QTest::newRow("huge") << QStringList { "9999h" } << qint64(0) << E::TooLong;

        QTest::newRow("empty") << QStringList { "" } << qint64(0) << E::Form;
        QTest::newRow("no argument") << QStringList() << qint64(0) << E::Form;
        QTest::newRow("seconds") << QStringList { "90s" } << qint64(0) << E::Form;
        QTest::newRow("negative") << QStringList { "-5" } << qint64(0) << E::Form;
        QTest::newRow("fraction") << QStringList { "1.5h" } << qint64(0) << E::Form;
        // Hours must come before minutes and in the same word; the "two words" row below fails for
        // the second reason.
        QTest::newRow("minutes before hours") << QStringList { "30m1h" } << qint64(0) << E::Form;
        QTest::newRow("unit alone") << QStringList { "h" } << qint64(0) << E::Form;
        QTest::newRow("two words") << QStringList { "1h", "30m" } << qint64(0) << E::Form;

        // Now is 10:00:30 local time.
        QTest::newRow("until later today") << QStringList { "until", "14:30" } << qint64(4 * 3600 + 1770) << E::None;
        // 9:05 has passed, so tomorrow's is meant: 23 hours lead to 09:00:30, and 270 seconds more
        // to 09:05:00.
        QTest::newRow("until one digit") << QStringList { "until", "9:05" } << qint64(23 * 3600 + 270) << E::None;
        QTest::newRow("until a time passed: tomorrow")
            << QStringList { "until", "09:00" } << qint64(22 * 3600 + 3570) << E::None;
        // 10:00 began 30 seconds ago and counts as passed, so the block lasts a day less those 30
        // seconds.
        QTest::newRow("until this minute: tomorrow")
            << QStringList { "until", "10:00" } << qint64(24 * 3600 - 30) << E::None;
        // Only 30 seconds away, which is under the minute required. The time is still to come
        // today, so it is not moved to tomorrow but refused.
        QTest::newRow("until the next minute is too short")
            << QStringList { "until", "10:01" } << qint64(0) << E::TooShort;
        QTest::newRow("until 24:00") << QStringList { "until", "24:00" } << qint64(0) << E::Form;
        QTest::newRow("until without a time") << QStringList { "until" } << qint64(0) << E::Form;
        QTest::newRow("until with seconds") << QStringList { "until", "14:30:00" } << qint64(0) << E::Form;
    }

    void blockEnd()
    {
        QFETCH(QStringList, arguments);
        QFETCH(qint64, seconds);
        QFETCH(HsCtlDuration::Error, error);
        // A fixed moment in UTC, where no clock change can alter the lengths. The 30 seconds show
        // that an "until" block ends on the full minute and not a whole number of minutes from
        // now.
        const QDateTime now(QDate(2026, 3, 4), QTime(10, 0, 30), Qt::UTC);
        const HsCtlDuration::Reading reading = HsCtlDuration::blockEnd(arguments, now);
        QCOMPARE(reading.error, error);
        // With an error the end must be 0, so no half-read time is handed on.
        QCOMPARE(reading.end, error == HsCtlDuration::Error::None ? now.toSecsSinceEpoch() + seconds : 0);
    }

    void untilCountsWallClockTime()
    {
        // The night the clocks go forward in Berlin: 01:30 to 03:30 is one hour.
        const QTimeZone berlin("Europe/Berlin");
        // At 02:00 that night the clocks jump to 03:00. 01:30 is 00:30 UTC and 03:30 is 01:30 UTC,
        // so 3600 seconds pass, where subtracting the clock times would give 7200.
        const QDateTime now(QDate(2026, 3, 29), QTime(1, 30), berlin);
        const HsCtlDuration::Reading reading = HsCtlDuration::blockEnd({ "until", "03:30" }, now);
        QCOMPARE(reading.error, HsCtlDuration::Error::None);
        QCOMPARE(reading.end - now.toSecsSinceEpoch(), qint64(3600));
    }
};

// Only values are computed here, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestCtlDuration)
#include "tst_ctlduration.moc"
