// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <array>

class QSocketNotifier;

// Turns the process's stop signals into a Qt signal on the event loop. The handler only writes
// the signal's number into a pipe, which is all a handler may safely do; the event loop reads
// it and emits stopRequested, where the program saves what waits and quits.
class HsSignalWatcher : public QObject {
    Q_OBJECT

public:
    // SIGTERM, SIGINT and SIGHUP: a service manager, Ctrl+C, the end of the session.
    static const std::array<int, 3>& stopSignals();

    // One per process: the handlers write to the pipe of the newest watcher.
    explicit HsSignalWatcher(QObject* parent = nullptr);
    ~HsSignalWatcher() override;

    bool isWatching() const { return m_notifier != nullptr; }
    static QString signalName(int signal);

signals:
    void stopRequested(int signal);

private:
    void readSignals();

    int m_pipe[2] = { -1, -1 };
    QSocketNotifier* m_notifier = nullptr;
};
