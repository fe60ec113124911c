// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

class HsClock;
class QSqlDatabase;

// What the history says about a span of local days: the focus time (time under a block) and
// the blocked attempts of each day, the sites tried most, the early unlocks, and the streak of
// days with a completed block. Shown by the GUI's Statistics page and by hushwellctl, computed
// once here for both. Days are the time zone's, from midnight to midnight, so a block
// that runs over midnight counts on both days and a day of a daylight-saving change has its
// 23 or 25 hours.
struct HsHistoryFigures {
    static constexpr int topSiteCount = 10;

    struct Day {
        QDate date;
        qint64 focusSeconds = 0;
        int attempts = 0;
    };
    struct Site {
        QString host;
        int attempts = 0;
    };

    // Every day of the span, in order.
    QList<Day> days;
    // The hosts tried most within the span, most first (ties by name), at most topSiteCount.
    QList<Site> topSites;
    qint64 focusSeconds = 0;
    int attempts = 0;
    int completedBlocks = 0;
    int earlyUnlocks = 0;
    // Days in a row with a completed block, up to today; today counts once it has one, and
    // until then the streak up to yesterday stands.
    int streak = 0;
    // The history holds anything at all (of any day).
    bool hasHistory = false;
    // Empty, or why the history could not be read.
    QString error;

    // The figures for the days `first` to `last` from the history file at `path`, read through
    // a read-only connection of its own. `clock` gives today, now (a block still running counts
    // up to now) and the time zone whose midnights part the days. A missing file gives empty figures.
    static HsHistoryFigures read(const QString& path, QDate first, QDate last, const HsClock& clock);
    static HsHistoryFigures compute(QSqlDatabase& db, QDate first, QDate last, const HsClock& clock);

    // {"days": [{"date", "focusSeconds", "attempts"}...], "topSites": [{"host", "attempts"}...],
    //  "focusSeconds", "attempts", "completedBlocks", "earlyUnlocks", "streak"}
    QJsonObject toJson() const;

    // "3 h 20 min", "45 min", "2 h" (whole minutes, translated in the context "HsHistoryFigures").
    static QString durationText(qint64 seconds);
};
