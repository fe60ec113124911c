// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsschedule.h"

#include "hsclock.h"
#include "hsinterval.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
bool sharesADay(const HsInterval& earlier, const HsInterval& later)
{
    // One day in common is enough: "125" and "56" share day 5, while an empty day string shares
    // nothing, so such a row never conflicts.
    const QString laterDays = later.days();
    for (const QChar day : earlier.days()) {
        if (laterDays.contains(day))
            return true;
    }
    return false;
}

// The removal is skipped for an invalid pattern (an empty `second` gives "[]" or "[^]").
QString removeMatches(const QString& text, const QString& pattern)
{
    // The characters land in the class unescaped, which is harmless for weekday digits: "135"
    // becomes "[135]".
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        return text;
    return QString(text).remove(expression);
}

QString weekdayDigit(const QDateTime& local)
{
    // Qt counts Monday as 1 through Sunday as 7, so these are the digits a row's days are matched
    // against.
    return QString::number(local.date().dayOfWeek());
}
} // namespace

// --- Conflicts -------------------------------------------------------------------------------

bool HsSchedule::conflict(const HsInterval& earlier, const HsInterval& later)
{
    // The test is symmetric, so the callers need not sort the two rows by start time first.
    return sharesADay(earlier, later) && earlier.start() <= later.end() && earlier.end() >= later.start();
}

QList<int> HsSchedule::firstConflict(const QList<HsInterval*>& rows)
{
    // The lowest n wins, then the lowest i: with conflicts between rows 0 and 2 and between rows 1
    // and 2, the answer is { 0, 2 }.
    for (int n = 0; n < rows.size(); ++n) {
        for (int i = n + 1; i < rows.size(); ++i) {
            if (conflict(*rows.at(n), *rows.at(i)))
                return { n, i };
        }
    }
    return {};
}

// --- Merging ---------------------------------------------------------------------------------

HsSchedule::Merge HsSchedule::firstMerge(const QList<HsInterval*>& rows)
{
    // Until a pair is found `lower` stays -1, which is what isEmpty() tests.
    Merge merge;
    const QList<int> pair = firstConflict(rows);
    if (pair.size() != 2)
        return merge;
    const int n = pair.at(0);
    const int i = pair.at(1);
    merge.lower = n;
    merge.higher = i;
    const HsInterval* a = rows.at(n);
    const HsInterval* b = rows.at(i);

    // F starts first; on equal starts the longer one; on a full tie row n.
    const bool aFirst = a->start() < b->start() || (a->start() == b->start() && a->end() >= b->end());
    const HsInterval* first = aFirst ? a : b;
    const HsInterval* second = aFirst ? b : a;

    // Only the clones are trimmed; the caller's rows stay as they are until it applies the result.
    std::unique_ptr<HsInterval> firstCopy(first->clone());
    std::unique_ptr<HsInterval> secondCopy(second->clone());
    // It starts without days, so when one row lies inside the other it stays empty and is not
    // inserted below.
    auto merged = std::make_unique<HsInterval>(first->start(), second->end(), QString());

    if (first->end() >= second->end()) {
        // The second lies inside the first: it loses the shared days.
        secondCopy->set_days(charSetSubtract(second->days(), first->days()));
    } else {
        // Overlap: each keeps its own times on the days it does not share, and the merged row
        // spans both on the shared days.
        firstCopy->set_days(charSetSubtract(first->days(), second->days()));
        // For example, 100-200 on "12" and 150-300 on "23" become 100-200 on "1", 150-300 on "3"
        // and 100-300 on "2".
        secondCopy->set_days(charSetSubtract(second->days(), first->days()));
        merged->set_days(charSetIntersect(first->days(), second->days()));
    }

    // Back from time order to row order, since the row that starts first may be the higher one.
    std::unique_ptr<HsInterval> lowCopy = std::move(aFirst ? firstCopy : secondCopy);
    std::unique_ptr<HsInterval> highCopy = std::move(aFirst ? secondCopy : firstCopy);

    // Rows are counted after both are gone; a dropped copy moves the later ones up by one.
    int offset = 0;
    // With n = 1 and i = 3, two kept copies go in at 1 and 3 and the merged row at 4. If the lower
    // copy is dropped, the higher goes in at 2 and the merged row at 3; if both are dropped, the
    // merged row goes in at 2. The positions rise, so each counts on the insertions before it.
    if (lowCopy->days().isEmpty())
        offset = -1;
    else
        merge.insertions.push_back({ n, std::move(lowCopy) });
    if (highCopy->days().isEmpty())
        offset -= 1;
    else
        merge.insertions.push_back({ i + offset, std::move(highCopy) });
    if (!merged->days().isEmpty())
        merge.insertions.push_back({ i + 1 + offset, std::move(merged) });
    return merge;
}

qsizetype HsSchedule::dayCharacters(const QList<HsInterval*>& rows)
{
    // A shared day counts once per row before a merge and once after it: "12" and "23" make 4,
    // their merged result 3. Repeating firstMerge() therefore comes to an end.
    qsizetype total = 0;
    for (const HsInterval* interval : rows)
        total += interval->days().size();
    return total;
}

QString HsSchedule::charSetIntersect(const QString& first, const QString& second)
{
    // Removes whatever is not in `second`: "1357" with "35" leaves "35".
    return removeMatches(first, QStringLiteral("[^%1]").arg(second));
}

QString HsSchedule::charSetSubtract(const QString& first, const QString& second)
{
    return removeMatches(first, QStringLiteral("[%1]").arg(second));
}

// --- Now -------------------------------------------------------------------------------------

const HsInterval* HsSchedule::runningInterval(const QList<HsInterval*>& rows, const QDateTime& local)
{
    // A row whose end is not after its start can never match, so an interval does not run past
    // midnight.
    const int seconds = HsClock::secsOfDay(local);
    const QString day = weekdayDigit(local);
    for (const HsInterval* interval : rows) {
        if (interval->days().contains(day) && interval->start() < seconds && interval->end() > seconds)
            return interval;
    }
    return nullptr;
}

bool HsSchedule::coversMinute(const QList<HsInterval*>& rows, const QDateTime& local)
{
    // Dividing by 60 drops the seconds on both sides: an end of 36000 is minute 600, which still
    // covers 10:00:59.
    const int minute = local.time().hour() * 60 + local.time().minute();
    const QString day = weekdayDigit(local);
    for (const HsInterval* interval : rows) {
        if (interval->start() / 60 <= minute && minute <= interval->end() / 60 && interval->days().contains(day))
            return true;
    }
    return false;
}

HsSchedule::Today HsSchedule::today(const QList<HsInterval*>& rows, const QDateTime& local)
{
    Today result;
    const int today = local.date().dayOfWeek();
    const QString todayDigit = QString::number(today);
    const int now = HsClock::secsOfDay(local);

    // Only the copied list of pointers is sorted; the caller's row order, which runningInterval()
    // and firstConflict() depend on, is untouched.
    QList<HsInterval*> sorted = rows;
    std::sort(sorted.begin(), sorted.end(),
        [](const HsInterval* left, const HsInterval* right) { return left->start() < right->start(); });

    // Every day character of every row, whatever its times; one that is not a digit reads as 0.
    QSet<int> weekdays;
    for (const HsInterval* interval : rows) {
        for (const QChar day : interval->days())
            weekdays.insert(day >= QLatin1Char('0') && day <= QLatin1Char('9') ? day.unicode() - '0' : 0);
    }

    for (const HsInterval* interval : std::as_const(sorted)) {
        // At exactly the end second the interval is already over.
        if (!interval->days().contains(todayDigit) || now >= interval->end())
            continue;
        if (now < interval->start())
            result.later.append(QStringLiteral("%1-%2").arg(interval->start()).arg(interval->end()));
        else
            result.active = true;
    }

    // An active interval does not prevent the count; only one still to start today does.
    if (result.later.isEmpty() && !rows.isEmpty() && !weekdays.isEmpty()) {
        // 8 is above the largest distance, 7. On day 5 with rows on days 1 and 5, the distances
        // are 1 + 7 - 5 = 3 and 7, so the result is 3.
        int best = 8;
        for (const int day : std::as_const(weekdays))
            best = qMin(best, day > today ? day - today : day + 7 - today);
        result.daysToNextBlock = best;
    }
    return result;
}
