// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssignalwatcher.h"

#include <QDebug>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
std::atomic<int> writeEnd { -1 };

extern "C" void onStopSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = writeEnd.load();
    // A full pipe already holds a stop request; one more would add nothing.
    if (fd >= 0)
        (void)::write(fd, &number, 1);
    errno = saved;
}
} // namespace

const std::array<int, 3>& HsSignalWatcher::stopSignals()
{
    static const std::array<int, 3> stopping { SIGTERM, SIGINT, SIGHUP };
    return stopping;
}

QString HsSignalWatcher::signalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QString::number(signal);
    }
}

HsSignalWatcher::HsSignalWatcher(QObject* parent)
    : QObject(parent)
{
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qDebug() << "Could not watch the stop signals:" << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HsSignalWatcher::readSignals);
    writeEnd.store(m_pipe[1]);

    struct sigaction action { };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on by themselves; the event loop sees the pipe.
    action.sa_flags = SA_RESTART;
    for (const int signal : stopSignals())
        ::sigaction(signal, &action, nullptr);
}

HsSignalWatcher::~HsSignalWatcher()
{
    if (m_pipe[0] < 0)
        return;
    // Back to the default: a signal after this point ends the process as it always did.
    for (const int signal : stopSignals())
        ::signal(signal, SIG_DFL);
    writeEnd.store(-1);
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void HsSignalWatcher::readSignals()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t count = ::read(m_pipe[0], numbers, sizeof numbers);
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count; ++i)
            emit stopRequested(numbers[i]);
    }
}
