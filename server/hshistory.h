// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hshistorywriter.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

class HsRulesStore;
class QThread;
class QTimer;

// The server's side of the history: it follows the rules store's unblock time and tells every
// block's start, change and end (with how it ended) to the writer, takes the extensions'
// reports of blocked pages within their rate, and holds the GUI's settings. What it hands on
// is written by HsHistoryWriter in a thread of its own; here nothing waits for the disk.
//
// How a block ended: an unblock command ("block-" 0, or an end that has passed) from a peer
// ends it early; when the check ends it (its time has come, or the schedule no longer holds
// it), it ran its course, and its outcome follows the mode it started in: a timer's time ran
// out, the schedule's interval ended, a pomodoro work period ended.
class HsHistory : public QObject {
    Q_OBJECT

public:
    static constexpr int maxAttemptsPerSecond = 10;
    static constexpr int maxHostLength = 253;
    static constexpr int defaultKeptDays = 365;
    static constexpr int maxKeptDays = 100 * 366;
    // Attempts wait this long, or until this many have come, before they go to the writer.
    static constexpr int batchDelayMs = 250;
    static constexpr int batchSize = 1000;
    // How often history older than the kept period is looked for.
    static constexpr int pruneIntervalMs = 3600 * 1000;

    // The unblock time's changes are followed from the moment this exists: made after the
    // server's own pushes are connected, it hears of every change once they have gone out.
    HsHistory(HsRulesStore* rules, QObject* parent);
    // Writes what is left and closes the file.
    ~HsHistory() override;

    // Opens the file beside the rules (loaded by then) in the writer's thread, and waits for it.
    void open();
    // Writes what is left and closes the file; nothing is recorded afterwards. Done when the
    // application is about to quit, and at the latest on destruction.
    void close();

    // The unblock-time changes made while one lives come from a peer's command.
    class Command {
    public:
        explicit Command(HsHistory* history);
        ~Command();
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

    private:
        HsHistory* m_history;
    };

    // An extension's report that it showed its blocked page for `host`: today's count of that
    // host, or nothing when the report is not recorded (over the rate, not a host, recording off).
    std::optional<int> recordAttempt(QObject* socket, QStringView host, const QString& browser);
    // The GUI's "historySettings-" payload.
    void applySettings(QStringView payload);
    // Empties the history; cleared() follows once it is done.
    void clear();

    bool recordsAttempts() const { return m_recordAttempts; }
    int keptDays() const { return m_keptDays; }
    // Waits until the writer has written everything it was sent (tests and benches).
    void waitForWriter();

    // The host part of a report in the form that is stored, or empty when it is not one.
    static QString normalHost(QStringView host);

signals:
    void cleared();

private:
    void onUnblockTimeChanged();
    void send(const HsHistoryWriter::Event& event);
    void flush();
    void prune();
    void onOpened(int keptDays, bool recordAttempts, const QVariantMap& todayCounts);
    bool withinRate(QObject* socket);
    int countToday(const QString& host);

    HsRulesStore* m_rules;
    QThread* m_thread = nullptr;
    HsHistoryWriter* m_writer = nullptr;
    QTimer* m_flushTimer = nullptr;
    QTimer* m_pruneTimer = nullptr;
    QList<HsHistoryWriter::Event> m_pending;
    bool m_opened = false;
    bool m_inCommand = false;
    // The unblock time last seen, and whether the block it belongs to has a row.
    qint64 m_unblockTime = 0;
    bool m_blockRecorded = false;

    int m_keptDays = defaultKeptDays;
    bool m_recordAttempts = true;

    // The last accepted reports of each socket (ms on m_clock), oldest first.
    QHash<QObject*, QList<qint64>> m_reports;
    QElapsedTimer m_clock;
    // Today's attempts per host; the file's count comes in once it is open.
    QDate m_today;
    QHash<QString, int> m_todayCounts;
};
