// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hslogsink.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
enum class Kind { Plain, Reopened, Socket, Polled };

int logFd = STDERR_FILENO;
Kind kind = Kind::Plain;
std::atomic<quint64> dropped { 0 };
QBasicMutex writing;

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
        }
        // A regular file never keeps a writer waiting.
    }
    qInstallMessageHandler(&HsLogSink::handleMessage);
}

void HsLogSink::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = (qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toUtf8();
    QMutexLocker lock(&writing);
    if (const quint64 lost = dropped.load()) {
        const QByteArray note = "(" + QByteArray::number(lost) + " log lines dropped: the log was not read)\n";
        if (!writeNow(note)) {
            dropped.fetch_add(1);
            return;
        }
        dropped.fetch_sub(lost);
    }
    if (!writeNow(line))
        dropped.fetch_add(1);
}
