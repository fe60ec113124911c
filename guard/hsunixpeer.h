// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// One connection accepted on the guard's Unix socket, without Qt Network: the peer's user id as
// the kernel tells it, reading no further ahead than asked, and answers written as the peer takes
// them. Deletes itself later once closed.
class HsUnixPeer : public QObject {
    Q_OBJECT

public:
    // Takes `fd` (non-blocking) over.
    explicit HsUnixPeer(int fd, QObject* parent = nullptr);
    ~HsUnixPeer() override;

    // The peer's user id, from SO_PEERCRED; -1 when the kernel could not tell.
    qint64 uid() const { return m_uid; }
    bool isOpen() const { return m_fd >= 0; }
    // Up to `max` bytes that arrived; empty when none wait (or the peer closed).
    QByteArray read(qint64 max);
    void write(const QByteArray& bytes);
    qint64 bytesToWrite() const { return m_unwritten.size(); }
    // Closes once the answers are out.
    void closeAfterWriting();
    void close();

signals:
    void readyRead();
    void closed();

private:
    void flush();

    int m_fd;
    qint64 m_uid = -1;
    QByteArray m_unwritten;
    bool m_closeAfterWriting = false;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
};
