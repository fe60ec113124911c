// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class HsHistoryDatabase;
class QSqlQuery;
class QTimer;

// The history's one writer. It lives in a thread of its own, with its own connection to the
// file, and is reached only through queued calls, so that no write, commit, checkpoint or
// full disk ever holds up the server's event loop and its pushes. Everything it is sent is
// written in order, a batch in one transaction.
class HsHistoryWriter : public QObject {
    Q_OBJECT

public:
    struct Event {
        enum class Kind {
            BlockStarted, // `time` its start, `end` its planned end, `mode` its mode
            BlockMoved, // the running block's planned end is now `end`
            BlockEnded, // the running block ended at `time`, early when `unlocked`
            Attempt, // a blocked page for `host` at `time` in `browser`
        };
        Kind kind = Kind::Attempt;
        qint64 time = 0;
        qint64 end = 0;
        int mode = 0;
        bool unlocked = false;
        QString host;
        QString browser;

        static Event started(qint64 time, qint64 end, int mode);
        static Event moved(qint64 end);
        static Event ended(qint64 time, bool unlocked);
        static Event attempt(qint64 time, const QString& host, const QString& browser);
    };

    // The least room the history leaves on the disk, beside twice the rules file: a full disk
    // must leave the rules their next save.
    static constexpr qint64 reserveBytes = 1024 * 1024;
    // Copies of unreadable history files kept beside it, the newest ones.
    static constexpr int keptCopies = 5;
    static constexpr int retryMs = 5000;

    // The history file in `folder`, beside the rules file at `rulesPath`.
    HsHistoryWriter(const QString& folder, const QString& rulesPath);
    ~HsHistoryWriter() override;

    // In the writer's thread, each in turn. open() matches the open block row with the block
    // the rules hold (`unblockTime`, 0 for none), removes what is older than the kept period
    // and reports the stored settings and today's counts (attempts since `todayStart`).
    void open(qint64 unblockTime, int appMode, qint64 now, qint64 todayStart);
    void write(const QList<Event>& events);
    void applySettings(int keptDays, bool recordAttempts, qint64 now);
    void prune(qint64 now);
    void clear();
    // Closes the file; what was sent before is written first.
    void close();

signals:
    void opened(int keptDays, bool recordAttempts, const QVariantMap& todayCounts);
    void cleared();

private:
    bool openFile();
    void setAside(const QString& reason);
    QString copyPath() const;
    void reconcile(qint64 unblockTime, int appMode, qint64 now);
    void loadSettings();
    QVariantMap countsSince(qint64 since);
    bool roomOnDisk();
    bool run(QSqlQuery& query);
    void failed(const QString& what, int droppedAttempts);
    void retry();

    QString m_folder;
    QString m_path;
    QString m_rulesPath;
    std::unique_ptr<HsHistoryDatabase> m_db;
    int m_keptDays;
    bool m_recordAttempts = true;
    // Block events of a batch the disk refused, written first with the next one.
    QList<Event> m_unwritten;
    QTimer* m_retryTimer = nullptr;
    // Logged once per run of failures, and once when writing works again.
    QString m_failure;
    qint64 m_droppedAttempts = 0;
    bool m_lowOnRoom = false;
};
