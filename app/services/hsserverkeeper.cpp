// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsserverkeeper.h"

#include "hsprivatefiles.h"
#include "hsproperty.h"
#include "hsserverlink.h"

#include <QDebug>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True while no process holds the server's lock (a lock of a dead process is stale, not held).
bool serverLockFree()
{
    QLockFile lock(HsPrivateFiles::serverLockFile());
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return true;
}

// A detached process is not our child: once it has ended it is gone, or a zombie that its
// new parent has yet to reap.
bool processEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.read(512);
    const qsizetype end = text.lastIndexOf(')');
    return end >= 0 && text.mid(end + 2, 1) == "Z";
}

// An empty log file of our own, not a link someone put in its place; false when there is none.
bool prepareLog(const QString& path)
{
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat info { };
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
    ::close(fd);
    return ours;
}

// The last line the server wrote, without the quotes of Qt's debug stream.
QString lastLogLine(const QString& path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    constexpr qint64 tail = 4096;
    if (log.size() > tail)
        log.seek(log.size() - tail);
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString text = QString::fromUtf8(*line).remove(QLatin1Char('"')).simplified();
        if (!text.isEmpty())
            return text.left(200);
    }
    return {};
}

} // namespace

HsServerKeeper::HsServerKeeper(HsServerLink* link, const QString& serverPath, QObject* parent)
    : QObject(parent)
    , m_link(link)
    , m_serverPath(serverPath)
    , m_retryTimer(new QTimer(this))
    , m_watchTimer(new QTimer(this))
{
    m_retryTimer->setObjectName(QStringLiteral("serverRestartTimer"));
    m_retryTimer->setSingleShot(true);
    m_watchTimer->setInterval(watchMs);
    connect(m_link, &HsServerLink::connectedChanged, this, &HsServerKeeper::onConnectedChanged);
    connect(m_retryTimer, &QTimer::timeout, this, &HsServerKeeper::onRetry);
    connect(m_watchTimer, &QTimer::timeout, this, &HsServerKeeper::onWatch);
    // As on a first run: a server that is not running is started now, not at the first retry.
    if (!m_serverPath.isEmpty())
        onRetry();
}

QString HsServerKeeper::logFile()
{
    return HsPrivateFiles::serverLogFile();
}

bool HsServerKeeper::set_starting(bool starting)
{
    return HsProperty::set(this, m_starting, starting, &HsServerKeeper::startingChanged);
}

bool HsServerKeeper::set_failure(const QString& failure)
{
    return HsProperty::set(this, m_failure, failure, &HsServerKeeper::failureChanged);
}

void HsServerKeeper::onConnectedChanged(bool connected)
{
    if (connected) {
        m_delayMs = firstDelayMs;
        m_retryTimer->stop();
        m_watchTimer->stop();
        m_pid = 0;
        set_starting(false);
        set_failure(QString());
    } else if (!m_serverPath.isEmpty()) {
        m_retryTimer->start(m_delayMs);
    }
}

void HsServerKeeper::onRetry()
{
    if (m_link->connected())
        return;
    // A server of ours that is still coming up is given its time.
    if (!m_watchTimer->isActive() && startIfFree())
        m_delayMs = qMin(2 * m_delayMs, longestDelayMs);
    m_retryTimer->start(m_delayMs);
}

bool HsServerKeeper::startIfFree()
{
    // A server that holds its lock is alive, perhaps still starting: it is left to come up.
    if (!serverLockFree())
        return false;
    qDebug() << "No server running; starting" << m_serverPath;
    QProcess process;
    process.setProgram(m_serverPath);
    const QString log = logFile();
    if (prepareLog(log)) {
        process.setStandardOutputFile(log, QIODevice::Append);
        process.setStandardErrorFile(log, QIODevice::Append);
    }
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        const QString reason = QStringLiteral("%1: %2").arg(m_serverPath, process.errorString());
        qDebug().noquote() << "Could not start the server:" << reason;
        set_starting(false);
        set_failure(reason);
        return true;
    }
    m_pid = pid;
    m_watchedMs = 0;
    set_failure(QString());
    set_starting(true);
    m_watchTimer->start();
    return true;
}

void HsServerKeeper::onWatch()
{
    m_watchedMs += watchMs;
    // Still running, or ended because another server took the lock first: either is reached
    // by the link in a moment, or not at all, and then the screen's general text says why
    // that may be (a firewall, another program on the port).
    if (!processEnded(m_pid) || !serverLockFree()) {
        if (m_watchedMs < startingMs)
            return;
        m_watchTimer->stop();
        set_starting(false);
        return;
    }
    m_watchTimer->stop();
    m_pid = 0;
    QString reason = lastLogLine(logFile());
    if (reason.isEmpty())
        reason = tr("%1 ended without a message").arg(m_serverPath);
    qDebug().noquote() << "The server did not start:" << reason;
    set_starting(false);
    set_failure(reason);
}
