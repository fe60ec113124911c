// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayList>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

// Finds the programs that hold a socket, by the socket's inode: the kernel keeps no index from a
// socket to its processes, so this walks the descriptors of every process in /proc that may be
// looked into, as `ss -p` does. On a busy desktop a walk takes tens of milliseconds, so it goes a
// slice at a time on the event loop, and one walk serves every socket asked for before it began.
class HsSocketHolders : public QObject {
    Q_OBJECT

public:
    // Walking time per turn of the event loop.
    static constexpr qint64 sliceNs = 500'000;
    // When the process is out of descriptors, the walk waits this long before it goes on.
    static constexpr int retryMs = 100;

    explicit HsSocketHolders(QObject* parent = nullptr);

    void find(quint64 inode);

signals:
    // Once the walk is over: the executables (/proc/<pid>/exe) of the processes that hold the
    // socket, each once; empty when none that this process may look into does.
    void found(quint64 inode, const QStringList& programs);

private:
    void schedule(int delayMs);
    void walk();
    // False when the process is out of descriptors and `pid` must be looked into again later.
    bool lookInto(const QByteArray& pid);

    // Asked for while a walk was under way: they wait for the next, since the walk may have
    // passed their processes already.
    QSet<quint64> m_asked;
    QHash<quint64, QStringList> m_sought;
    QByteArrayList m_pids;
    qsizetype m_next = 0;
    bool m_scheduled = false;
};
