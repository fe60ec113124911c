// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshistorywriter.h"

#include "hshistorydatabase.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTimer>

namespace {
// Keeps blocks and attempts in an SQLite file. open() must run first, in the writer's own thread:
// it makes the retry timer and the connection, loads the settings, settles rows left open and
// prunes. After that write() puts each batch into one transaction; when that fails, block events
// wait in m_unwritten and the retry timer runs write() again. A block counts as running while its
// row's outcome is NULL, which is how later events find the row. If the file cannot be opened,
// m_db stays null and nothing is stored.
const QString copyInfix = QStringLiteral(".corrupt-");
// The value for a file without stored settings. It reaches HsHistory through opened() and replaces
// the one held there, so the two defaults should agree.
constexpr int defaultKeptDays = 365;
constexpr qint64 secondsPerDay = 24 * 3600;

// The outcome a block gets from its own mode once it ran its course. Built when used: the names
// are another file's constants.
QString endedByMode()
{
    // An SQL expression, evaluated on the row being updated, so a block's outcome follows the mode
    // stored at its start even if the rules' mode has changed since. A row with mode 2 gets
    // workPeriodEnded; a mode other than 1 or 2 gets timeUp.
    return QStringLiteral("CASE mode WHEN 1 THEN '%1' WHEN 2 THEN '%2' ELSE '%3' END")
        .arg(HsHistoryDatabase::scheduleEnded, HsHistoryDatabase::workPeriodEnded, HsHistoryDatabase::timeUp);
}
} // namespace

HsHistoryWriter::Event HsHistoryWriter::Event::started(qint64 time, qint64 end, int mode)
{
    Event event;
    event.kind = Kind::BlockStarted;
    event.time = time;
    event.end = end;
    event.mode = mode;
    return event;
}

// Carries no block id: write() applies it to the row whose outcome is still NULL.
HsHistoryWriter::Event HsHistoryWriter::Event::moved(qint64 end)
{
    Event event;
    event.kind = Kind::BlockMoved;
    event.end = end;
    return event;
}

HsHistoryWriter::Event HsHistoryWriter::Event::ended(qint64 time, bool unlocked)
{
    Event event;
    event.kind = Kind::BlockEnded;
    event.time = time;
    event.unlocked = unlocked;
    return event;
}

HsHistoryWriter::Event HsHistoryWriter::Event::attempt(qint64 time, const QString& host, const QString& browser)
{
    Event event;
    event.kind = Kind::Attempt;
    event.time = time;
    event.host = host;
    event.browser = browser;
    return event;
}

HsHistoryWriter::HsHistoryWriter(const QString& folder, const QString& rulesPath)
    : m_folder(folder)
    , m_path(HsHistoryDatabase::path(folder))
    , m_rulesPath(rulesPath)
    , m_keptDays(defaultKeptDays)
{ }

HsHistoryWriter::~HsHistoryWriter() = default;

// The settings come before prune(), which needs the stored number of days. opened() is emitted
// even when the file cannot be used, then with the default settings and no counts, so that
// HsHistory can carry on.
void HsHistoryWriter::open(qint64 unblockTime, int appMode, qint64 now, qint64 todayStart)
{
    // Made here, so that it belongs to the writer's thread.
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &HsHistoryWriter::retry);
    if (openFile()) {
        loadSettings();
        reconcile(unblockTime, appMode, now);
        prune(now);
    }
    emit opened(m_keptDays, m_recordAttempts, countsSince(todayStart));
}

bool HsHistoryWriter::openFile()
{
    m_db = std::make_unique<HsHistoryDatabase>(m_path, HsHistoryDatabase::Access::ReadWrite);
    if (m_db->state() == HsHistoryDatabase::State::NotDatabase) {
        // Only a file that is no database is moved away, and only once; one of a later version
        // stays untouched at its place.
        setAside(m_db->error());
        m_db = std::make_unique<HsHistoryDatabase>(m_path, HsHistoryDatabase::Access::ReadWrite);
    }
    if (m_db->isOpen())
        return true;
    if (m_db->state() == HsHistoryDatabase::State::Newer)
        qDebug() << QStringLiteral("History file %1 is of a later version (%2); no history is written")
                        .arg(m_path, m_db->error());
    else
        qDebug() << QStringLiteral("History file %1 cannot be opened (%2); no history is written")
                        .arg(m_path, m_db->error());
    // A null m_db is what the other methods check to know that no history is kept.
    m_db.reset();
    return false;
}

QString HsHistoryWriter::copyPath() const
{
    // Named by time, as the rules file's copies, so that a later bad file never replaces an earlier copy.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss.zzz"));
    QString path = m_path + copyInfix + stamp;
    // Tries "-1", "-2" and so on after the stamp. A link whose target is gone does not "exist",
    // hence the second test.
    for (int n = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = m_path + copyInfix + stamp + QLatin1Char('-') + QString::number(n);
    return path;
}

void HsHistoryWriter::setAside(const QString& reason)
{
    // Closes the connection before its file is renamed.
    m_db.reset();
    const QString aside = copyPath();
    if (!QFile::rename(m_path, aside)) {
        qDebug() << QStringLiteral("History file %1 cannot be read (%2) nor moved aside").arg(m_path, reason);
        return;
    }
    // Its journal belongs to it, and would be read into the new file.
    QFile::rename(m_path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    // SQLite rebuilds this index from the journal, so no copy of it is needed.
    QFile::remove(m_path + QStringLiteral("-shm"));
    qDebug() << QStringLiteral("History file %1 cannot be read (%2); it is kept as %3 and a new one is started")
                    .arg(m_path, reason, aside);
    QDir folder(m_folder);
    // The names differ in their time stamp, so sorting by name puts the oldest copy first.
    QStringList copies = folder.entryList({ HsHistoryDatabase::fileName + copyInfix + QLatin1Char('*') },
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The pattern also matches the copies' journals. They must not count towards keptCopies; each
    // one goes together with its copy below.
    copies.removeIf([](const QString& name) { return name.endsWith(QLatin1String("-wal")); });
    while (copies.size() > keptCopies) {
        const QString oldest = copies.takeFirst();
        QFileInfo(folder.filePath(oldest)).isDir() ? QDir(folder.filePath(oldest)).removeRecursively()
                                                   : folder.remove(oldest);
        folder.remove(oldest + QStringLiteral("-wal"));
    }
}

void HsHistoryWriter::loadSettings()
{
    QSqlQuery query(m_db->connection());
    if (!query.exec(QStringLiteral("SELECT key, value FROM settings")))
        return;
    while (query.next()) {
        const QString key = query.value(0).toString();
        // Text that is no number reads as 0 and is passed over like a negative value; with 0 days,
        // prune() would delete everything finished before now.
        if (key == QLatin1String("keptDays") && query.value(1).toInt() > 0)
            m_keptDays = query.value(1).toInt();
        else if (key == QLatin1String("recordAttempts"))
            m_recordAttempts = query.value(1).toBool();
    }
}

// Settles the rows left open by the last run. With now at 1000, an unblock time of 6000 and open
// rows ending at 800 and 5000, the first gets its mode's outcome and keeps its end, while the last
// takes the end 6000 and stays open. With an unblock time of 0, the row ending at 5000 is closed
// at 1000 as an early unlock.
void HsHistoryWriter::reconcile(qint64 unblockTime, int appMode, qint64 now)
{
    // The open rows are those of blocks that were running when the server last stopped. The
    // rules say whether that block still runs; one that is gone ended while nothing was written.
    QSqlDatabase& db = m_db->connection();
    db.transaction();
    QSqlQuery open(db);
    open.exec(QStringLiteral("SELECT rowid, \"end\" FROM blocks WHERE outcome IS NULL ORDER BY rowid"));
    QList<QPair<qint64, qint64>> rows;
    while (open.next())
        rows.append({ open.value(0).toLongLong(), open.value(1).toLongLong() });
    // The rows were copied out first, so no SELECT is still reading the table while the updates
    // change it.
    open.finish();
    QSqlQuery query(db);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto [rowid, end] = rows.at(i);
        if (i == rows.size() - 1 && unblockTime > 0) {
            query.prepare(QStringLiteral("UPDATE blocks SET \"end\" = ? WHERE rowid = ?"));
            query.addBindValue(unblockTime);
            query.addBindValue(rowid);
        } else if (end <= now) {
            query.prepare(QStringLiteral("UPDATE blocks SET outcome = %1 WHERE rowid = ?").arg(endedByMode()));
            query.addBindValue(rowid);
        } else {
            // max() keeps the end from falling before the start when the clock has been set back.
            query.prepare(QStringLiteral("UPDATE blocks SET \"end\" = max(?, start), outcome = ? WHERE rowid = ?"));
            query.addBindValue(now);
            query.addBindValue(HsHistoryDatabase::earlyUnlock);
            query.addBindValue(rowid);
        }
        run(query);
    }
    // A block runs that has no row (a new file, or one set aside).
    if (rows.isEmpty() && unblockTime > 0) {
        query.prepare(QStringLiteral("INSERT INTO blocks (start, \"end\", mode) VALUES (?, ?, ?)"));
        // The real start is unknown, so now stands in for it, but never later than the end.
        query.addBindValue(qMin(now, unblockTime));
        query.addBindValue(unblockTime);
        query.addBindValue(appMode);
        run(query);
    }
    if (!db.commit()) {
        failed(db.lastError().text(), 0);
        db.rollback();
    }
}

QVariantMap HsHistoryWriter::countsSince(qint64 since)
{
    QVariantMap counts;
    if (!m_db)
        return counts;
    QSqlQuery query(m_db->connection());
    query.prepare(QStringLiteral("SELECT host, count(*) FROM attempts WHERE time >= ? GROUP BY host"));
    query.addBindValue(since);
    if (query.exec()) {
        while (query.next())
            counts.insert(query.value(0).toString(), query.value(1).toInt());
    }
    return counts;
}

bool HsHistoryWriter::roomOnDisk()
{
    QStorageInfo disk(m_folder);
    disk.refresh();
    // Room for the rules file twice over, on top of the reserve: with 5 MB of rules, the reserve
    // plus 10 MB. A disk that cannot be queried counts as having room.
    const qint64 needed = reserveBytes + 2 * QFileInfo(m_rulesPath).size();
    const qint64 free = disk.bytesAvailable();
    const bool room = !disk.isValid() || free >= needed;
    if (room == !m_lowOnRoom)
        return room;
    m_lowOnRoom = !room;
    if (!room)
        qDebug() << QStringLiteral("History: only %1 bytes free on the disk, kept for the rules; attempts are not "
                                   "recorded until there is room")
                        .arg(free);
    else
        qDebug() << "History: room on the disk again; attempts are recorded";
    return room;
}

// Keeps the first error of a batch, which write() reads afterwards to choose between commit and
// rollback.
bool HsHistoryWriter::run(QSqlQuery& query)
{
    if (query.exec())
        return true;
    if (m_failure.isEmpty())
        m_failure = query.lastError().text();
    return false;
}

void HsHistoryWriter::write(const QList<Event>& events)
{
    if (!m_db)
        return;
    // Events left from a failed try go ahead of the new ones, so a block's start is written before
    // its end.
    QList<Event> batch = std::exchange(m_unwritten, {});
    // The disk is checked once per batch, and only when attempts are recorded at all. Block events
    // are written even when room is low.
    const bool recordAttempts = m_recordAttempts && roomOnDisk();
    for (const Event& event : events) {
        if (event.kind != Event::Kind::Attempt || recordAttempts)
            batch.append(event);
    }
    if (batch.isEmpty())
        return;

    QSqlDatabase& db = m_db->connection();
    m_failure.clear();
    if (!db.transaction()) {
        m_failure = db.lastError().text();
    } else {
        // Each statement prepared once per batch.
        QSqlQuery started(db), moved(db), ended(db), unlocked(db), attempt(db);
        started.prepare(QStringLiteral("INSERT INTO blocks (start, \"end\", mode) VALUES (?, ?, ?)"));
        moved.prepare(QStringLiteral("UPDATE blocks SET \"end\" = ? WHERE outcome IS NULL"));
        // The mode is read from the row itself, so the event need not carry it. When no row is
        // open, this changes nothing and is no error.
        ended.prepare(QStringLiteral("UPDATE blocks SET \"end\" = max(?, start), outcome = %1 WHERE outcome IS NULL")
                          .arg(endedByMode()));
        unlocked.prepare(
            QStringLiteral("UPDATE blocks SET \"end\" = max(?, start), outcome = '%1' WHERE outcome IS NULL")
                .arg(HsHistoryDatabase::earlyUnlock));
        attempt.prepare(QStringLiteral("INSERT INTO attempts (time, host, browser) VALUES (?, ?, ?)"));
        for (const Event& event : std::as_const(batch)) {
            QSqlQuery* query = nullptr;
            switch (event.kind) {
            case Event::Kind::BlockStarted:
                query = &started;
                query->addBindValue(event.time);
                query->addBindValue(event.end);
                query->addBindValue(event.mode);
                break;
            case Event::Kind::BlockMoved:
                query = &moved;
                query->addBindValue(event.end);
                break;
            case Event::Kind::BlockEnded:
                query = event.unlocked ? &unlocked : &ended;
                query->addBindValue(event.time);
                break;
            case Event::Kind::Attempt:
                query = &attempt;
                query->addBindValue(event.time);
                query->addBindValue(event.host);
                query->addBindValue(event.browser);
                break;
            }
            if (!run(*query))
                break;
        }
        for (QSqlQuery* query : { &started, &moved, &ended, &unlocked, &attempt })
            query->finish();
        if (m_failure.isEmpty() && !db.commit())
            m_failure = db.lastError().text();
        // Undoes the whole batch, so that block events written before the error are not in the
        // table twice after the retry.
        if (!m_failure.isEmpty())
            db.rollback();
    }
    if (m_failure.isEmpty()) {
        // When only attempts were lost, the retry has nothing to write and returns early; the
        // count then stays until a later batch succeeds and is reported here.
        if (m_retryTimer->isActive() || m_droppedAttempts > 0) {
            qDebug() << QStringLiteral("History written again to %1; %2 attempts were left out meanwhile")
                            .arg(m_path)
                            .arg(m_droppedAttempts);
            m_droppedAttempts = 0;
        }
        m_retryTimer->stop();
        return;
    }
    // The blocks' rows are kept for the next try; attempts are let go.
    int dropped = 0;
    for (const Event& event : std::as_const(batch)) {
        if (event.kind == Event::Kind::Attempt)
            ++dropped;
        else
            m_unwritten.append(event);
    }
    failed(m_failure, dropped);
}

// The test for a first failure must come before the count and the timer change. If one batch loses
// 3 attempts and the next 2, the second failure logs nothing, and the message on recovery says 5.
void HsHistoryWriter::failed(const QString& what, int droppedAttempts)
{
    const bool first = !m_retryTimer->isActive() && m_droppedAttempts == 0;
    m_droppedAttempts += droppedAttempts;
    if (first)
        qDebug() << QStringLiteral("Could not write the history to %1: %2").arg(m_path, what);
    m_retryTimer->start(retryMs);
}

void HsHistoryWriter::retry()
{
    write({});
}

void HsHistoryWriter::applySettings(int keptDays, bool recordAttempts, qint64 now)
{
    // Takes effect even without a file or when storing fails; it then lasts until the server
    // stops.
    m_keptDays = keptDays;
    m_recordAttempts = recordAttempts;
    if (!m_db)
        return;
    QSqlQuery query(m_db->connection());
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES ('keptDays', ?), "
                                 "('recordAttempts', ?)"));
    query.addBindValue(keptDays);
    query.addBindValue(recordAttempts ? 1 : 0);
    if (!query.exec())
        qDebug()
            << QStringLiteral("Could not store the history settings in %1: %2").arg(m_path, query.lastError().text());
    prune(now);
}

void HsHistoryWriter::prune(qint64 now)
{
    if (!m_db)
        return;
    // Worked out in 64 bits, as the longest period, 36600 days, is 3162240000 seconds. With now at
    // 10000000 and 30 days kept, the cutoff is 10000000 - 2592000 = 7408000.
    const qint64 cutoff = now - qint64(m_keptDays) * secondsPerDay;
    QSqlDatabase& db = m_db->connection();
    db.transaction();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM attempts WHERE time < ?"));
    query.addBindValue(cutoff);
    bool done = query.exec();
    // Judged by its end, so a long block is not removed for an early start; an open row stays
    // whatever its end.
    query.prepare(QStringLiteral("DELETE FROM blocks WHERE outcome IS NOT NULL AND \"end\" < ?"));
    query.addBindValue(cutoff);
    done = done && query.exec();
    query.finish();
    if (done && db.commit())
        return;
    qDebug() << QStringLiteral("Could not remove old history from %1: %2").arg(m_path, query.lastError().text());
    db.rollback();
}

// Must not run inside a transaction, where SQLite refuses VACUUM.
void HsHistoryWriter::clear()
{
    if (m_db) {
        // The running block's row stays, to be completed at its end.
        const bool done = m_db->exec(QStringLiteral("DELETE FROM attempts"))
            && m_db->exec(QStringLiteral("DELETE FROM blocks WHERE outcome IS NOT NULL"));
        if (!done)
            qDebug() << QStringLiteral("Could not clear the history in %1: %2").arg(m_path, m_db->error());
        // secure_delete has overwritten the rows; this gives the space back and empties the journal.
        m_db->exec(QStringLiteral("VACUUM"));
        m_db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // Emitted without a file or after an error too, so whoever waits for it gets an answer.
    emit cleared();
}

// Called in the writer's thread, where the connection was made; a write() after this does nothing.
void HsHistoryWriter::close()
{
    m_db.reset();
}
