// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsinterval.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

// Schedule rows written as text, and the tables of cases that the schedule rules (HsSchedule)
// and the GUI's link, which applies them to its rows, are both held to.
namespace ScheduleCases {

// "09:00" as seconds after midnight.
inline int parseTime(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    return parts.at(0).toInt() * 3600 + parts.at(1).toInt() * 60;
}

inline QString timeText(int secs)
{
    return QStringLiteral("%1:%2")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg(secs % 3600 / 60, 2, 10, QLatin1Char('0'));
}

// Rows written as "09:00-10:00 12; 10:00-24:00 -" ("-" for no days), each a new parentless
// interval.
inline QList<HsInterval*> parseRows(const QString& rows)
{
    QList<HsInterval*> intervals;
    for (const QString& row : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = row.trimmed().split(QLatin1Char(' '));
        const QStringList times = fields.at(0).split(QLatin1Char('-'));
        const QString days = fields.value(1) == QLatin1String("-") ? QString() : fields.value(1);
        intervals.append(new HsInterval(parseTime(times.at(0)), parseTime(times.at(1)), days));
    }
    return intervals;
}

inline QString rowsText(const QList<HsInterval*>& intervals)
{
    QStringList rows;
    for (const HsInterval* interval : intervals) {
        rows << QStringLiteral("%1-%2 %3")
                    .arg(timeText(interval->start()), timeText(interval->end()),
                        interval->days().isEmpty() ? QStringLiteral("-") : interval->days());
    }
    return rows.join(QStringLiteral("; "));
}

// Local time on a weekday of the first week of March 2026 (2026-03-02 is a Monday).
inline QDateTime at(int weekday, const QString& time)
{
    const int secs = parseTime(time);
    return QDateTime(QDate(2026, 3, 1 + weekday), QTime(0, 0).addSecs(secs));
}

// Columns rows, pair: the first conflicting pair of rows.
inline void conflicts()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QList<int>>("pair");
    QTest::newRow("none") << "" << QList<int> {};
    QTest::newRow("ends meet") << "09:00-10:00 1; 10:00-11:00 1" << QList<int> { 0, 1 };
    QTest::newRow("ends meet, later row first") << "10:00-11:00 1; 09:00-10:00 1" << QList<int> { 0, 1 };
    QTest::newRow("one minute apart") << "09:00-10:00 1; 10:01-11:00 1" << QList<int> {};
    QTest::newRow("other day") << "09:00-10:00 1; 09:00-10:00 2" << QList<int> {};
    QTest::newRow("empty days") << "09:00-10:00 -; 09:00-10:00 1; 09:00-10:00 -" << QList<int> {};
    QTest::newRow("shared day among several") << "09:00-10:00 135; 09:30-09:40 72" << QList<int> {};
    QTest::newRow("shared day among several 2") << "09:00-10:00 1357; 09:30-09:40 72" << QList<int> { 0, 1 };
    QTest::newRow("lowest first row wins")
        << "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2; 08:30-10:00 1" << QList<int> { 0, 3 };
    QTest::newRow("later pair") << "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2" << QList<int> { 1, 2 };
    // Start after end: judged by the two tests alone.
    QTest::newRow("reversed row") << "11:00-09:00 1; 10:00-10:30 1" << QList<int> {};
}

// Columns rows, mergeAll, after: the rows once the first conflict (every conflict) is
// resolved. `withMergeAll` false leaves out the cases that resolve every conflict.
inline void merges(bool withMergeAll = true)
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("mergeAll");
    QTest::addColumn<QString>("after");
    const auto add = [withMergeAll](const char* name, const char* rows, bool mergeAll, const char* after) {
        if (withMergeAll || !mergeAll)
            QTest::newRow(name) << QString::fromUtf8(rows) << mergeAll << QString::fromUtf8(after);
    };

    add("no conflict", "09:00-10:00 1; 09:00-10:00 2", false, "09:00-10:00 1; 09:00-10:00 2");
    add("partial overlap", "09:00-12:00 12; 11:00-14:00 1", false, "09:00-12:00 2; 09:00-14:00 1");
    add("containment", "10:00-11:00 23; 09:00-17:00 12", false, "10:00-11:00 3; 09:00-17:00 12");
    add("identical", "09:00-10:00 1; 09:00-10:00 1", false, "09:00-10:00 1");
    add("three identical, one merge", "09:00-10:00 1; 09:00-10:00 1; 09:00-10:00 1", false,
        "09:00-10:00 1; 09:00-10:00 1");
    add("three identical, all", "09:00-10:00 1; 09:00-10:00 1; 09:00-10:00 1", true, "09:00-10:00 1");
    // Equal starts: the longer one is the first; the shorter lies inside it.
    add("equal starts", "09:00-10:00 12; 09:00-12:00 2", false, "09:00-10:00 1; 09:00-12:00 2");
    // Ends meeting: merged into one row spanning both on the shared day.
    add("ends meet", "09:00-10:00 1; 10:00-11:00 1", false, "09:00-11:00 1");
    add("ends meet, later row first", "10:00-11:00 1; 09:00-10:00 1", false, "09:00-11:00 1");
    // Both keep their unshared days and the merged row follows the higher row's place.
    add("overlap keeping both", "09:00-12:00 12; 08:00-09:00 5; 11:00-14:00 13", false,
        "09:00-12:00 2; 08:00-09:00 5; 11:00-14:00 3; 09:00-14:00 1");
    add("only the first conflict", "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2; 08:30-10:00 1", false,
        "12:00-13:00 2; 12:30-14:00 2; 08:00-10:00 1");
    add("every conflict", "08:00-09:00 1; 12:00-13:00 2; 12:30-14:00 2; 08:30-10:00 1", true,
        "12:00-14:00 2; 08:00-10:00 1");
    // Pattern characters in the days (never written by the editor) must not hang the merge.
    add("caret days", "09:00-10:00 ^; 09:00-10:00 ^", true, "09:00-10:00 ^; 09:00-10:00 ^");
    add("backslash days", "09:00-10:00 \\; 09:00-11:00 \\", true, "09:00-10:00 \\; 09:00-11:00 \\");
    add("chain", "08:00-09:00 1; 09:00-10:00 1; 10:00-11:00 1", true, "08:00-11:00 1");
}

// Columns rows, now, today, active, daysToNext: today's list at a local time.
inline void today()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("today");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("daysToNext");

    QTest::newRow("no rows") << "" << at(3, "08:00") << QStringList {} << false << 0;
    QTest::newRow("rows without days") << "09:00-10:00 -; 12:00-24:00 -" << at(3, "08:00") << QStringList {} << false
                                       << 0;
    QTest::newRow("sorted by start, one running") << "10:00-11:00 3; 09:00-09:30 3; 07:00-09:00 3" << at(3, "08:00")
                                                  << QStringList { "32400-34200", "36000-39600" } << true << 0;
    QTest::newRow("default row") << "12:00-24:00 3" << at(3, "08:00") << QStringList { "43200-86400" } << false << 0;
    QTest::newRow("all ended today") << "07:00-09:00 3; 10:00-11:00 3" << at(3, "12:00") << QStringList {} << false
                                     << 7;
    QTest::newRow("Wednesday, rows on Monday") << "09:00-10:00 1" << at(3, "12:00") << QStringList {} << false << 5;
    QTest::newRow("Sunday, rows on Monday") << "09:00-10:00 1" << at(7, "12:00") << QStringList {} << false << 1;
    QTest::newRow("Saturday, rows on Sunday") << "09:00-10:00 7" << at(6, "12:00") << QStringList {} << false << 1;
    QTest::newRow("Sunday, rows on Saturday") << "09:00-10:00 6" << at(7, "12:00") << QStringList {} << false << 6;
    QTest::newRow("nearest of several days")
        << "09:00-10:00 15; 09:00-10:00 2" << at(5, "12:00") << QStringList {} << false << 3;
    QTest::newRow("ends exactly now") << "07:00-08:00 3" << at(3, "08:00") << QStringList {} << false << 7;
    QTest::newRow("starts exactly now") << "08:00-09:00 3" << at(3, "08:00") << QStringList {} << true << 7;
    QTest::newRow("running, nothing later, other day")
        << "07:00-09:00 3; 10:00-11:00 4" << at(3, "08:00") << QStringList {} << true << 1;
    QTest::newRow("later today and other days")
        << "10:00-11:00 34" << at(3, "08:00") << QStringList { "36000-39600" } << false << 0;
}

} // namespace ScheduleCases
