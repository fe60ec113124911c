// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshistorydatabase.h"

#include "hsappmodeclass.h"
#include "hsprivatefiles.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// SQLite's primary result codes for a file that is no database, or a damaged one.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

// The steps from each version to the next; step n brings a file of version n to n + 1.
const QList<QStringList>& migrations()
{
    static const QList<QStringList> steps {
        {
            QStringLiteral("CREATE TABLE blocks (start INTEGER NOT NULL, \"end\" INTEGER NOT NULL, "
                           "mode INTEGER NOT NULL, outcome TEXT)"),
            QStringLiteral("CREATE TABLE attempts (time INTEGER NOT NULL, host TEXT NOT NULL, browser TEXT NOT NULL)"),
        },
        {
            // What the server keeps of the GUI's settings, and the indexes the figures read by.
            QStringLiteral("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"),
            QStringLiteral("CREATE INDEX attempts_by_time ON attempts (time)"),
            QStringLiteral("CREATE INDEX blocks_by_end ON blocks (\"end\")"),
        },
    };
    return steps;
}

bool isDamage(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == sqliteCorrupt || code == sqliteNotADatabase;
}
} // namespace

const QString HsHistoryDatabase::fileName = QStringLiteral("history.sqlite");
const QString HsHistoryDatabase::timeUp = QStringLiteral("time-up");
const QString HsHistoryDatabase::scheduleEnded = QStringLiteral("schedule-ended");
const QString HsHistoryDatabase::workPeriodEnded = QStringLiteral("work-period-ended");
const QString HsHistoryDatabase::earlyUnlock = QStringLiteral("early-unlock");

HsHistoryDatabase::HsHistoryDatabase(const QString& path, Access access)
    : m_path(path)
{
    static QAtomicInteger<quint64> serial;
    m_name = QStringLiteral("hushwell-history-%1").arg(serial.fetchAndAddRelaxed(1));
    if (access == Access::ReadWrite)
        openWriter();
    else
        openReader();
}

HsHistoryDatabase::~HsHistoryDatabase()
{
    m_db.close();
    // The connection's name is let go only once no handle to it is left.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString HsHistoryDatabase::path(const QString& folder)
{
    return folder + fileName;
}

QString HsHistoryDatabase::outcomeAtEnd(int mode)
{
    switch (mode) {
    case HsAppModeClass::Schedule:
        return scheduleEnded;
    case HsAppModeClass::Pomodoro:
        return workPeriodEnded;
    default:
        return timeUp;
    }
}

bool HsHistoryDatabase::isCompleted(const QString& outcome)
{
    return outcome == timeUp || outcome == scheduleEnded || outcome == workPeriodEnded;
}

bool HsHistoryDatabase::exec(const QString& statement)
{
    QSqlQuery query(m_db);
    if (query.exec(statement))
        return true;
    m_error = query.lastError().text();
    if (isDamage(query.lastError()))
        m_state = State::NotDatabase;
    return false;
}

bool HsHistoryDatabase::openWriter()
{
    HsPrivateFiles::makeFolder(QFileInfo(m_path).absolutePath());
    const QByteArray name = QFile::encodeName(m_path);
    // Made private before SQLite opens it: its journal files take the file's mode.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
    struct stat info { };
    if (::stat(name.constData(), &info) != 0) {
        m_error = QStringLiteral("cannot be made");
        return false;
    }
    // A folder or a FIFO would fail, or hang SQLite's first read.
    if (!S_ISREG(info.st_mode)) {
        m_error = QStringLiteral("not a regular file");
        m_state = State::NotDatabase;
        return false;
    }
    HsPrivateFiles::makePrivate(m_path);

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(m_path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return false;
    }
    // Reads every page: a file that is not a database, or a damaged one, says so here.
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
        m_error = check.lastError().text();
        if (isDamage(check.lastError()))
            m_state = State::NotDatabase;
        return false;
    }
    if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
        m_error = QStringLiteral("damaged (%1)").arg(check.value(0).toString());
        m_state = State::NotDatabase;
        return false;
    }
    check.finish();
    QSqlQuery journal(m_db);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !journal.next()
        || journal.value(0).toString() != QLatin1String("wal")) {
        m_error = QStringLiteral("WAL mode refused: %1").arg(journal.lastError().text());
        return false;
    }
    journal.finish();
    // In WAL mode NORMAL keeps every commit through a crash of the process; secure_delete
    // overwrites what is deleted, so that a cleared history is gone from the file.
    if (!exec(QStringLiteral("PRAGMA synchronous=NORMAL")) || !exec(QStringLiteral("PRAGMA secure_delete=ON"))
        || !readVersion())
        return false;
    if (m_version > schemaVersion) {
        m_error = QStringLiteral("schema version %1, newer than %2").arg(m_version).arg(schemaVersion);
        m_state = State::Newer;
        return false;
    }
    if (!migrate())
        return false;
    m_state = State::Open;
    return true;
}

bool HsHistoryDatabase::openReader()
{
    const QFileInfo info(m_path);
    if (!info.isFile() || info.size() == 0) {
        m_state = State::Missing;
        return false;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(m_path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return false;
    }
    if (!readVersion())
        return false;
    // A later version only adds to what is read here.
    m_state = m_version == 0 ? State::Missing : State::Open;
    return m_state == State::Open;
}

bool HsHistoryDatabase::readVersion()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        m_error = query.lastError().text();
        if (isDamage(query.lastError()))
            m_state = State::NotDatabase;
        return false;
    }
    m_version = query.value(0).toInt();
    return true;
}

bool HsHistoryDatabase::migrate()
{
    const QList<QStringList>& steps = migrations();
    while (m_version < schemaVersion) {
        // Each step whole or not at all.
        if (!m_db.transaction()) {
            m_error = m_db.lastError().text();
            return false;
        }
        QStringList statements = steps.at(m_version);
        statements.append(QStringLiteral("PRAGMA user_version = %1").arg(m_version + 1));
        for (const QString& statement : std::as_const(statements)) {
            if (!exec(statement)) {
                m_error = QStringLiteral("migration to version %1: %2").arg(m_version + 1).arg(m_error);
                m_db.rollback();
                return false;
            }
        }
        if (!m_db.commit()) {
            m_error = m_db.lastError().text();
            m_db.rollback();
            return false;
        }
        ++m_version;
    }
    return true;
}
