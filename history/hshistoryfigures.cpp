// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshistoryfigures.h"

#include "hsclock.h"
#include "hshistorydatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <algorithm>

namespace {
// Computes the statistics for a span of local days from the blocks and attempts tables. read()
// opens a read-only connection and passes it to compute(), which first lists the days and their
// boundary times in UTC seconds, then runs its queries in one transaction and sorts the rows into
// those days. The boundary list is shared by the focus time and the attempts, so both part the
// days at the same midnights. toJson() and durationText() present the results.
qint64 startOf(QDate date, const QTimeZone& zone)
{
    return date.startOfDay(zone).toSecsSinceEpoch();
}

// The day of `bounds` (the starts of the days, then the end of the last) that holds `time`.
qsizetype dayOf(const QList<qint64>& bounds, qint64 time)
{
    // Gives the index of the last bound not after `time`. With bounds 0, 86400, 172800, time 86400
    // gives day 1; a time before the first bound gives -1, and one at or past the last gives the
    // number of days, so callers check the range.
    return std::upper_bound(bounds.cbegin(), bounds.cend(), time) - bounds.cbegin() - 1;
}
} // namespace

HsHistoryFigures HsHistoryFigures::read(const QString& path, QDate first, QDate last, const HsClock& clock)
{
    HsHistoryDatabase database(path, HsHistoryDatabase::Access::ReadOnly);
    // Without a file the figures are those of an empty history.
    HsHistoryFigures figures = compute(database.connection(), first, last, clock);
    // An error from compute() stays in place when the connection did open.
    if (!database.isOpen() && database.state() != HsHistoryDatabase::State::Missing)
        figures.error = database.error();
    return figures;
}

// The caller must have no transaction open on `db`, since the rollback in here would end it too.
HsHistoryFigures HsHistoryFigures::compute(QSqlDatabase& db, QDate first, QDate last, const HsClock& clock)
{
    const QTimeZone zone = clock.timeZone();
    const QDate today = clock.localDate();
    const qint64 now = clock.utcSecs();
    HsHistoryFigures figures;
    QList<qint64> bounds;
    // The loop adds one bound per day and the line after it adds the end of the last day, so
    // bounds[day + 1] exists for every valid day. With `first` after `last` there are no days and
    // the function returns early.
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        figures.days.append({ date, 0, 0 });
        bounds.append(startOf(date, zone));
    }
    bounds.append(startOf(last.addDays(1), zone));
    // Without an open connection the days are still listed, each with zeros.
    if (!db.isOpen() || figures.days.isEmpty())
        return figures;
    const qint64 from = bounds.first();
    const qint64 to = bounds.last();

    // One read transaction: every figure comes from the same moment of the file.
    db.transaction();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The first failure is kept; what could be read is shown all the same.
    const auto run = [&figures, &query] {
        if (query.exec())
            return true;
        if (figures.error.isEmpty())
            figures.error = query.lastError().text();
        return false;
    };
    query.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM blocks) OR EXISTS (SELECT 1 FROM attempts)"));
    // Only this first query ends the computation when it fails; the later ones leave their own
    // figures at zero and carry on.
    if (!run()) {
        db.rollback();
        return figures;
    }
    figures.hasHistory = query.next() && query.value(0).toBool();

    // Focus time: every block's time within the span, a running one up to now, split at midnights.
    query.prepare(QStringLiteral("SELECT start, \"end\", outcome FROM blocks WHERE start < ? AND \"end\" > ?"));
    // Bound in the order of the placeholders: a block overlaps the span if it starts before `to`
    // and ends after `from`.
    query.addBindValue(to);
    query.addBindValue(from);
    if (run()) {
        while (query.next()) {
            const qint64 start = qMax(query.value(0).toLongLong(), from);
            qint64 end = qMin(query.value(1).toLongLong(), to);
            // A block without an outcome is still running.
            if (query.value(2).isNull())
                end = qMin(end, now);
            // Walks from the day the block starts in until a day begins at or after its end. A
            // block from 23:30 to 00:45 adds 1800 seconds to the first day and 2700 to the next.
            for (qsizetype day = dayOf(bounds, start); day >= 0 && day < figures.days.size() && bounds[day] < end;
                 ++day) {
                const qint64 seconds = qMin(end, bounds[day + 1]) - qMax(start, bounds[day]);
                // A running block whose start lies after `now` gives a negative length, which must
                // not reduce the day's sum.
                if (seconds > 0)
                    figures.days[day].focusSeconds += seconds;
            }
        }
    }

    query.prepare(QStringLiteral("SELECT outcome, count(*) FROM blocks WHERE outcome IS NOT NULL AND \"end\" >= ? "
                                 "AND \"end\" < ? GROUP BY outcome"));
    // Blocks are counted by their end alone, so one that began before the span but ended in it
    // counts here in full, while its focus time is clipped.
    query.addBindValue(from);
    query.addBindValue(to);
    if (run()) {
        while (query.next()) {
            const QString outcome = query.value(0).toString();
            if (outcome == HsHistoryDatabase::earlyUnlock)
                figures.earlyUnlocks += query.value(1).toInt();
            else if (HsHistoryDatabase::isCompleted(outcome))
                figures.completedBlocks += query.value(1).toInt();
        }
    }

    query.prepare(QStringLiteral("SELECT time FROM attempts WHERE time >= ? AND time < ?"));
    query.addBindValue(from);
    query.addBindValue(to);
    if (run()) {
        while (query.next()) {
            const qsizetype day = dayOf(bounds, query.value(0).toLongLong());
            if (day >= 0 && day < figures.days.size())
                ++figures.days[day].attempts;
        }
    }

    query.prepare(QStringLiteral("SELECT host, count(*) AS tries FROM attempts WHERE time >= ? AND time < ? "
                                 "GROUP BY host ORDER BY tries DESC, host LIMIT ?"));
    // Equal counts are ordered by host, which keeps the list and its cut at the limit the same
    // from one call to the next.
    query.addBindValue(from);
    query.addBindValue(to);
    query.addBindValue(topSiteCount);
    if (run()) {
        while (query.next())
            figures.topSites.append({ query.value(0).toString(), query.value(1).toInt() });
    }

    // The streak looks back beyond the span, as far as it goes.
    QSet<QDate> completedDays;
    query.prepare(QStringLiteral("SELECT \"end\" FROM blocks WHERE outcome IN (?, ?, ?) AND \"end\" < ?"));
    // These three outcomes must match isCompleted(), or the streak and completedBlocks would
    // disagree. A running block has a NULL outcome, which IN does not match.
    query.addBindValue(HsHistoryDatabase::timeUp);
    query.addBindValue(HsHistoryDatabase::scheduleEnded);
    query.addBindValue(HsHistoryDatabase::workPeriodEnded);
    query.addBindValue(startOf(today.addDays(1), zone));
    if (run()) {
        // The set folds several completed blocks of one day into a single entry.
        while (query.next())
            completedDays.insert(QDateTime::fromSecsSinceEpoch(query.value(0).toLongLong(), zone).date());
    }
    // With blocks completed on 1, 2 and 3 March and none yet on the 4th, counting starts at the
    // 3rd and gives 3; a block completed on the 4th makes it 4. The first day missing from the set
    // ends the count.
    QDate day = completedDays.contains(today) ? today : today.addDays(-1);
    while (completedDays.contains(day)) {
        ++figures.streak;
        day = day.addDays(-1);
    }
    query.finish();
    db.rollback();

    // The totals are sums of the days, so they always agree with the daily figures.
    for (const Day& day : std::as_const(figures.days)) {
        figures.focusSeconds += day.focusSeconds;
        figures.attempts += day.attempts;
    }
    return figures;
}

// `hasHistory` and `error` are not part of the object; a caller that needs them reads them from
// the struct.
QJsonObject HsHistoryFigures::toJson() const
{
    QJsonArray dayArray;
    for (const Day& day : days) {
        dayArray.append(QJsonObject { { QStringLiteral("date"), day.date.toString(Qt::ISODate) },
            { QStringLiteral("focusSeconds"), day.focusSeconds }, { QStringLiteral("attempts"), day.attempts } });
    }
    QJsonArray siteArray;
    for (const Site& site : topSites)
        siteArray.append(
            QJsonObject { { QStringLiteral("host"), site.host }, { QStringLiteral("attempts"), site.attempts } });
    return {
        { QStringLiteral("days"), dayArray },
        { QStringLiteral("topSites"), siteArray },
        { QStringLiteral("focusSeconds"), focusSeconds },
        { QStringLiteral("attempts"), attempts },
        { QStringLiteral("completedBlocks"), completedBlocks },
        { QStringLiteral("earlyUnlocks"), earlyUnlocks },
        { QStringLiteral("streak"), streak },
    };
}

QString HsHistoryFigures::durationText(qint64 seconds)
{
    // Seconds are cut off, not rounded: 12000 gives "3 h 20 min", 7200 gives "2 h", and 59 or a
    // negative value gives "0 min".
    const qint64 minutes = qMax<qint64>(seconds, 0) / 60;
    const qint64 hours = minutes / 60;
    if (hours == 0)
        return QCoreApplication::translate("HsHistoryFigures", "%1 min").arg(minutes);
    if (minutes % 60 == 0)
        return QCoreApplication::translate("HsHistoryFigures", "%1 h").arg(hours);
    return QCoreApplication::translate("HsHistoryFigures", "%1 h %2 min").arg(hours).arg(minutes % 60);
}
