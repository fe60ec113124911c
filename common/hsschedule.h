// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class HsInterval;
class QDateTime;

// The rules of the weekly schedule over a list of rows, with no state and no side effects:
// conflicts and how they merge, today's list, and which interval is running at a given local
// time. The server asks them of its stored rows, the GUI of the rows it edits; the caller reads
// the clock and applies the answers.
//
// Three questions about "now" have three deliberately different bounds, each written once here:
// - runningInterval(): the interval the server blocks for, strictly between its start and its
//   end, in whole seconds (a block begins the second after the start and ends at the end);
// - Today::active: an interval of today that has started and not ended (start <= now < end), so
//   that each of today's intervals is later, active or over, never two of these;
// - coversMinute(): the editor's preview, in whole minutes with both end minutes included.
class HsSchedule {
public:
    HsSchedule() = delete;

    // --- Conflicts

    // Rows conflict when they share a day and overlap with both ends included: one ending at
    // 10:00 meets one starting at 10:00. Nothing else is judged (a start after the end is not).
    static bool conflict(const HsInterval& earlier, const HsInterval& later);
    // The first conflicting pair [n, i] with n < i, n from the first row; empty when none.
    static QList<int> firstConflict(const QList<HsInterval*>& rows);

    // --- Merging

    // What resolving the first conflict does to the rows: rows `higher` and then `lower` go, and
    // each insertion goes in at its row, in order. The trimmed copies of the two rows keep their
    // places (a copy with no day left is dropped) and the merged row follows the higher one's.
    struct Merge {
        struct Insertion {
            int row = 0;
            // Owned here until it is put into the rows.
            std::unique_ptr<HsInterval> interval;
        };
        int lower = -1;
        int higher = -1;
        std::vector<Insertion> insertions;

        // No conflict: nothing to do.
        bool isEmpty() const { return lower < 0; }
    };
    static Merge firstMerge(const QList<HsInterval*>& rows);
    // Day characters over all rows. With weekday digits every merge lowers it.
    static qsizetype dayCharacters(const QList<HsInterval*>& rows);

    // Day strings as character sets: the characters of `first` that occur (do not occur) in
    // `second`, in `first`'s order. An empty `second` leaves `first` as it is.
    static QString charSetIntersect(const QString& first, const QString& second);
    static QString charSetSubtract(const QString& first, const QString& second);

    // --- Now

    // The first row, in stored order, on `local`'s weekday whose start is before and whose end
    // is after `local`'s second of the day; null when none. The server blocks for it.
    static const HsInterval* runningInterval(const QList<HsInterval*>& rows, const QDateTime& local);
    // Whether a row on `local`'s weekday covers its minute, both end minutes included.
    static bool coversMinute(const QList<HsInterval*>& rows, const QDateTime& local);

    struct Today {
        // "start-end" (seconds after midnight) of each interval of today not started yet, by
        // start.
        QStringList later;
        // An interval of today has started and not ended.
        bool active = false;
        // 0 while today has an interval ahead or no row has a day; else the days, 1 to 7, to the
        // nearest weekday with an interval (7: today's own, a week ahead).
        int daysToNextBlock = 0;
    };
    static Today today(const QList<HsInterval*>& rows, const QDateTime& local);
};
