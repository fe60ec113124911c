// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QIODevice;
class QSqlDatabase;

// The history as one CSV file (RFC 4180, UTF-8): both tables, one row per block and per
// attempt, told apart by the first column, oldest first within each:
//   record,start,end,mode,outcome,host,browser
//   block,2026-03-02T09:00:00+01:00,2026-03-02T10:30:00+01:00,timer,time-up,,
//   attempt,2026-03-02T09:12:41+01:00,,,,news.example.org,firefox
// Times are local with their offset from UTC; a running block has no outcome yet.
class HsHistoryCsv {
public:
    HsHistoryCsv() = delete;

    // From the history file at `historyPath` (read-only) into the file at `csvPath`, which is
    // replaced whole or left as it was. False with `error` (translated) when that failed.
    static bool exportFile(const QString& historyPath, const QString& csvPath, QString* error);
    static bool write(QSqlDatabase& db, QIODevice& out, QString* error);
};
