// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// A history file written as the server writes it (its schema, through HsHistoryDatabase), for
// the scenes, the screen tests and the benches.
class HsHistorySeed {
public:
    struct Block {
        qint64 start = 0;
        qint64 end = 0;
        int mode = 0;
        QString outcome; // empty: still running
    };
    struct Attempt {
        qint64 time = 0;
        QString host;
        QString browser;
    };

    HsHistorySeed() = delete;

    // Replaces the file at `path` with one that holds these rows; false when it could not.
    static bool write(const QString& path, const QList<Block>& blocks, const QList<Attempt>& attempts);
    // Five weeks up to `now` (in its time zone) of blocks most days, a few early unlocks and
    // attempts at a handful of sites; the same for the same `now`.
    static bool writeSample(const QString& path, const QDateTime& now);
    // `blocks` blocks and `attempts` attempts spread evenly over the year before `now`.
    static bool writeYear(const QString& path, const QDateTime& now, int blocks, int attempts);
};
