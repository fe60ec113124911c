// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSqlDatabase>
#include <QString>

// One connection to the history file "history.sqlite" in the data folder, and the file's schema.
// The server is its one writer: it opens it read-write, brings the schema up to date and keeps
// it in WAL mode, so that readers (the GUI, hushwellctl) read while it writes and a killed
// writer leaves the file whole. Readers open it read-only and never create it.
//
// Tables (times in UTC epoch seconds):
//   blocks(start, end, mode, outcome): one row per block, written at its start with its planned
//     end and no outcome, and completed at its end with the real end and the outcome;
//   attempts(time, host, browser): one row per blocked page shown;
//   settings(key, value): the GUI's history settings as the server was last told them.
// The schema's version is SQLite's user_version.
class HsHistoryDatabase {
public:
    static const QString fileName;
    static constexpr int schemaVersion = 2;

    // How a block ended, as blocks.outcome holds it.
    static const QString timeUp; // a timer's time ran out
    static const QString scheduleEnded; // the schedule's interval ended
    static const QString workPeriodEnded; // a pomodoro work period ended
    static const QString earlyUnlock; // ended before its time by an unlock

    enum class Access { ReadOnly, ReadWrite };
    enum class State {
        Open,
        Missing, // a reader found no file, or an empty one
        NotDatabase, // the file is not a readable SQLite database
        Newer, // written by a later version, whose schema is not known here
        Failed, // could not be opened or set up (error() says why)
    };

    // Each connection has a name of its own; the connection is closed and let go with the object.
    HsHistoryDatabase(const QString& path, Access access);
    ~HsHistoryDatabase();
    HsHistoryDatabase(const HsHistoryDatabase&) = delete;
    HsHistoryDatabase& operator=(const HsHistoryDatabase&) = delete;

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Open; }
    QString error() const { return m_error; }
    QSqlDatabase& connection() { return m_db; }
    // The file's schema version: 0 for a new file.
    int version() const { return m_version; }

    static QString path(const QString& folder);
    // The outcome of a block that ran its course in `mode` (HsAppModeClass).
    static QString outcomeAtEnd(int mode);
    // Whether the outcome counts as a completed block (not an early unlock, not still running).
    static bool isCompleted(const QString& outcome);

    // Runs one statement; false with error() set when it fails.
    bool exec(const QString& statement);

private:
    bool openWriter();
    bool openReader();
    bool readVersion();
    bool migrate();

    QString m_name;
    QString m_path;
    QSqlDatabase m_db;
    State m_state = State::Failed;
    QString m_error;
    int m_version = 0;
};
