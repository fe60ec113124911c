// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hslogsink.h"

#include "hsloglimiter.h"
#include "hsprivatefiles.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
enum class Kind { Plain, Reopened, Socket, Polled };

// All of it is touched only with `writing` held.
QBasicMutex writing;
int logFd = STDERR_FILENO;
Kind kind = Kind::Plain;
quint64 dropped = 0;
HsLogLimiter limiter;
// The GUI's log file, when the log goes there; empty otherwise.
QByteArray cappedPath;
qint64 fileBytes = 0;

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when all of `data` went out at once; a line that does not fit is dropped whole.
bool writeNow(const QByteArray& data)
{
    if (kind == Kind::Polled) {
        pollfd ready { logFd, POLLOUT, 0 };
        if (::poll(&ready, 1, 0) != 1 || !(ready.revents & POLLOUT))
            return false;
    }
    for (;;) {
        const ssize_t written = kind == Kind::Socket
            ? ::send(logFd, data.constData(), size_t(data.size()), MSG_DONTWAIT | MSG_NOSIGNAL)
            : ::write(logFd, data.constData(), size_t(data.size()));
        if (written < 0 && errno == EINTR)
            continue;
        // A longer line may go out in part; the rest would only garble the next one.
        return written == data.size();
    }
}

// The GUI's log file is in the runtime folder, which is memory: the full file moves to ".old"
// and a new one begins. Where no new one can be had, the one there starts again.
void startNewFile()
{
    fileBytes = 0;
    struct stat ours { };
    struct stat named { };
    if (::fstat(logFd, &ours) == 0 && ::stat(cappedPath.constData(), &named) == 0 && sameFile(ours, named)
        && ::rename(cappedPath.constData(), (cappedPath + ".old").constData()) == 0) {
        const int fresh = ::open(
            cappedPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fresh >= 0) {
            // The GUI sends the standard output there as well.
            struct stat output { };
            if (::fstat(STDOUT_FILENO, &output) == 0 && sameFile(output, ours))
                ::dup2(fresh, STDOUT_FILENO);
            ::dup2(fresh, logFd);
            ::close(fresh);
            return;
        }
    }
    if (::ftruncate(logFd, 0) != 0)
        cappedPath.clear();
}
} // namespace

void HsLogSink::install()
{
    struct stat info { };
    if (::fstat(STDERR_FILENO, &info) == 0) {
        if (S_ISSOCK(info.st_mode)) {
            kind = Kind::Socket;
        } else if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
            // A description of its own: marking the shared one non-blocking would change it for
            // every other process that writes to the same pipe or terminal.
            const int reopened = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            if (reopened >= 0) {
                logFd = reopened;
                kind = Kind::Reopened;
            } else {
                kind = Kind::Polled;
            }
        } else if (S_ISREG(info.st_mode)) {
            // A regular file never keeps a writer waiting. Only the GUI's own file is capped: a
            // file shared with other programs (a session's log) is not ours to cut.
            const QByteArray path = QFile::encodeName(HsPrivateFiles::serverLogFile());
            struct stat named { };
            if (::stat(path.constData(), &named) == 0 && sameFile(named, info)) {
                cappedPath = path;
                fileBytes = qint64(info.st_size);
            }
        }
    }
    qInstallMessageHandler(&HsLogSink::handleMessage);
}

void HsLogSink::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = (qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toUtf8();
    const qint64 nowMs
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
    QMutexLocker lock(&writing);
    QByteArray out = limiter.pass(line, nowMs);
    if (out.isEmpty())
        return;
    if (dropped > 0) {
        const QByteArray note = "(" + QByteArray::number(dropped) + " log lines dropped: the log was not read)\n";
        if (!writeNow(note)) {
            dropped += quint64(out.count('\n'));
            return;
        }
        dropped = 0;
        fileBytes += note.size();
    }
    if (!writeNow(out)) {
        dropped += quint64(out.count('\n'));
        return;
    }
    fileBytes += out.size();
    if (!cappedPath.isEmpty() && fileBytes > maxFileBytes)
        startNewFile();
}
