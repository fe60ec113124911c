// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsunixpeer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

// Wraps a connected socket in two notifiers, so that neither reading nor writing blocks the event
// loop. Incoming data leads to readyRead(), and the receiver fetches it with read(); write()
// queues bytes that flush() sends at once as far as the kernel takes them, and later through the
// write notifier. End of stream and socket errors in both directions go through close(), which
// emits closed() and schedules the deletion.
HsUnixPeer::HsUnixPeer(int fd, QObject* parent)
    : QObject(parent)
    , m_fd(fd)
    , m_readNotifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    , m_writeNotifier(new QSocketNotifier(fd, QSocketNotifier::Write, this))
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && length == sizeof credentials)
        m_uid = qint64(credentials.uid);
    // A socket is writable nearly all the time, so this notifier would keep waking the loop with
    // nothing to send.
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, [this] {
        // Reading waits for the handler: what it leaves stays in the kernel.
        m_readNotifier->setEnabled(false);
        emit readyRead();
        // The handler may have closed the peer, and the notifier must not come back on for a
        // closed descriptor.
        if (isOpen())
            m_readNotifier->setEnabled(true);
    });
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &HsUnixPeer::flush);
}

HsUnixPeer::~HsUnixPeer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray HsUnixPeer::read(qint64 max)
{
    if (m_fd < 0 || max <= 0)
        return {};
    // One call returns at most 65536 bytes, whatever max is; the rest raises readyRead() again.
    QByteArray bytes(qsizetype(std::min<qint64>(max, 65536)), Qt::Uninitialized);
    for (;;) {
        const ssize_t got = recv(m_fd, bytes.data(), size_t(bytes.size()), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return {};
        // 0 means that the peer ended its side. The caller gets the same empty result as when
        // nothing waits, and isOpen() tells the two apart.
        if (got <= 0) {
            close();
            return {};
        }
        bytes.truncate(got);
        return bytes;
    }
}

void HsUnixPeer::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return;
    m_unwritten += bytes;
    flush();
}

void HsUnixPeer::flush()
{
    while (m_fd >= 0 && !m_unwritten.isEmpty()) {
        // MSG_NOSIGNAL turns a write to a vanished peer into an error return in place of SIGPIPE.
        const ssize_t sent = send(m_fd, m_unwritten.constData(), size_t(m_unwritten.size()), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (sent < 0) {
            close();
            return;
        }
        // send() may take a part: of 1000 bytes with 600 sent, 400 stay queued for the next round.
        m_unwritten.remove(0, sent);
    }
    if (m_fd < 0)
        return;
    m_writeNotifier->setEnabled(!m_unwritten.isEmpty());
    if (m_unwritten.isEmpty() && m_closeAfterWriting)
        close();
}

void HsUnixPeer::closeAfterWriting()
{
    m_closeAfterWriting = true;
    // With nothing queued this closes at once.
    flush();
}

void HsUnixPeer::close()
{
    // Makes a second call do nothing, so closed() is emitted once.
    if (m_fd < 0)
        return;
    // Off before the descriptor is closed, as its number may soon belong to another file.
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_fd);
    // Reset before closed() is emitted, so receivers already see isOpen() as false and the
    // destructor does not close the number again.
    m_fd = -1;
    m_unwritten.clear();
    emit closed();
    // Not deleted directly, because close() can run inside a signal of this object's own
    // notifiers.
    deleteLater();
}
