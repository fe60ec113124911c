// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsprogramfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

// Notices when the path of the running program names a different file, tries that file out in a
// probe process and executes it in place of the current image. The constructor records the device
// and inode of the running image, and a timer lets check() compare them with the path. A probe
// that succeeds leads to the replaced() signal. restart() then passes the number of the lock's
// descriptor on in an environment variable, which takeLock() reads in the new image.
extern char** environ;

namespace {
// The descriptor of the lock that the image before the exec held, for the image after it.
constexpr const char* inheritedLockVariable = "HUSHWELL_INHERITED_LOCK";

// An inode number is unique only within one file system, so the device has to match as well.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// This process's open descriptor of `path`, or -1: QLockFile keeps its lock file open, and its
// flock lives in that open file.
int descriptorOf(const QString& path)
{
    struct stat target { };
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return -1;
    const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& entry : entries) {
        bool ok = false;
        const int fd = entry.toInt(&ok);
        struct stat info { };
        // Descriptors 0 to 2 are the standard streams and are never taken for the lock. An entry
        // whose descriptor has been closed since the listing fails in fstat() and is passed over.
        if (ok && fd > 2 && ::fstat(fd, &info) == 0 && sameFile(info, target))
            return fd;
    }
    return -1;
}
} // namespace

HsProgramFile::HsProgramFile(QObject* parent)
    : QObject(parent)
    , m_path(QCoreApplication::applicationFilePath())
    , m_timer(new QTimer(this))
{
    // The image this process runs, even once its path names another file.
    struct stat running { };
    if (::stat("/proc/self/exe", &running) == 0) {
        m_device = running.st_dev;
        m_inode = running.st_ino;
    }
    m_timer->setObjectName(QStringLiteral("programFileTimer"));
    connect(m_timer, &QTimer::timeout, this, &HsProgramFile::check);
    // Without a recorded inode any file at the path would look new, so the polling does not start
    // at all.
    if (m_inode != 0 && !m_path.isEmpty())
        m_timer->start(pollMs);
}

bool HsProgramFile::isProbe()
{
    return qEnvironmentVariableIsSet(probeVariable);
}

void HsProgramFile::check()
{
    // The timer goes on firing during a probe, every 2 seconds against a probe time of up to 10,
    // and must not start a second one beside it.
    if (m_probe)
        return;
    struct stat now { };
    // Gone (the package removed): this image runs on until the session ends.
    if (::stat(QFile::encodeName(m_path).constData(), &now) != 0 || (now.st_dev == m_device && now.st_ino == m_inode))
        return;
    if (!S_ISREG(now.st_mode) || ::access(QFile::encodeName(m_path).constData(), X_OK) != 0)
        return;
    m_probe = new QProcess(this);
    m_probe->setProgram(m_path);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(probeVariable), QStringLiteral("1"));
    m_probe->setProcessEnvironment(environment);
    m_probe->setStandardOutputFile(QProcess::nullDevice());
    m_probe->setStandardErrorFile(QProcess::nullDevice());
    connect(m_probe, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        onProbeFinished(status == QProcess::NormalExit && code == 0);
    });
    // A process that fails to start never emits finished(), so that case is reported from here. A
    // crash emits finished() as well and is left to the handler above: onProbeFinished() sets
    // m_probe to null, and a second call for the same probe would use that null pointer.
    connect(m_probe, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onProbeFinished(false);
    });
    // With the probe as context object the kill is dropped once the probe has been deleted. A
    // killed probe does not end with NormalExit and so counts as not started.
    QTimer::singleShot(probeTimeoutMs, m_probe, [probe = m_probe] { probe->kill(); });
    m_probe->start();
}

void HsProgramFile::onProbeFinished(bool started)
{
    // Deleted later, because this runs inside a signal of that very object.
    m_probe->deleteLater();
    m_probe = nullptr;
    if (!started) {
        qDebug().noquote() << QStringLiteral("The new %1 does not start yet; trying again later").arg(m_path);
        // Starting a running timer again replaces its interval: from here on the path is looked at
        // every 30 seconds instead of every 2.
        m_timer->start(probeRetryMs);
        return;
    }
    emit replaced();
    // Still here: the owner put the restart off, or it failed. Looked at again later.
    m_timer->start(probeRetryMs);
}

bool HsProgramFile::restart(QLockFile* lock, const QStringList& environment)
{
    // A null or unlocked lock gives -1, and the exec then goes ahead with nothing to hand over.
    const int lockFd = lock && lock->isLocked() ? descriptorOf(lock->fileName()) : -1;
    if (lockFd >= 0 && !setKeptOpen(lockFd, true))
        return false;

    QList<QByteArray> variables;
    QStringList added = environment;
    if (lockFd >= 0)
        added << QStringLiteral("%1=%2").arg(QString::fromLatin1(inheritedLockVariable)).arg(lockFd);
    for (const QString& variable : std::as_const(added))
        variables << QFile::encodeName(variable);
    // The added variables stand first and win over inherited ones of the same name. The equals
    // sign is part of the comparison: with PATH=/a added, an inherited PATH=/b is dropped, but
    // PATHS=/c is kept.
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray variable(*entry);
        const QByteArray name = variable.left(variable.indexOf('=') + 1);
        const bool replaced = std::any_of(
            variables.cbegin(), variables.cend(), [&name](const QByteArray& other) { return other.startsWith(name); });
        if (!replaced)
            variables << variable;
    }
    // execve() wants pointers ended by a null. They lead into the byte arrays of `variables`, so
    // that list must stay unchanged until the call.
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const QByteArray program = QFile::encodeName(m_path);
    QList<QByteArray> arguments { program };
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i)
        arguments << QFile::encodeName(given.at(i));
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    qDebug().noquote() << QStringLiteral("Starting the new %1").arg(m_path);
    ::execve(program.constData(), argv.data(), envp.data());
    qDebug().noquote()
        << QStringLiteral("Could not start the new %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
    // Reached only when execve() failed. The descriptor gets its close-on-exec flag back, so that
    // programs started later do not inherit the lock.
    if (lockFd >= 0)
        setKeptOpen(lockFd, false);
    return false;
}

bool HsProgramFile::setKeptOpen(int fd, bool kept)
{
    const int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 && ::fcntl(fd, F_SETFD, kept ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC) == 0;
}

bool HsProgramFile::takeLock(QLockFile& lock, int timeoutMs)
{
    const QByteArray inherited = qgetenv(inheritedLockVariable);
    // Removed at once, since the number would mean nothing in the processes started from here.
    qunsetenv(inheritedLockVariable);
    bool ok = false;
    const int fd = inherited.toInt(&ok);
    struct stat held { };
    struct stat file { };
    // The number alone proves nothing: the descriptor must be open and lead to the file that now
    // stands at the lock's path. Otherwise this is a plain tryLock().
    if (ok && fd > 2 && ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(lock.fileName()).constData(), &file) == 0
        && sameFile(held, file)) {
        // The lock of this very process, before it executed its new file: its descriptor kept
        // everyone else out until now, and goes once the lock is taken over.
        qint64 pid = 0;
        QString host;
        QString application;
        // An exec keeps the pid, so a lock file written by the earlier image names this process.
        const bool ours = lock.getLockInfo(&pid, &host, &application) && pid == QCoreApplication::applicationPid();
        ::close(fd);
        if (ours)
            lock.removeStaleLockFile();
    }
    return lock.tryLock(timeoutMs);
}
