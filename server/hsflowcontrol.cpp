// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsflowcontrol.h"

#include "hspeersocket.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <limits>
#include <malloc.h>
#include <sys/resource.h>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer brings its own allocator, so glibc's heap figures would not describe the memory
// in use.
#define HS_OWN_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HS_OWN_ALLOCATOR 0
#endif
#endif
#ifndef HS_OWN_ALLOCATOR
#define HS_OWN_ALLOCATOR 1
#endif

HsFlowControl::HsFlowControl(qint64 maxFrameBytes, QObject* parent)
    : QObject(parent)
    , m_maxFrameBytes(maxFrameBytes)
    , m_trimTimer(new QTimer(this))
{
    m_clock.start();
    m_trimTimer->setSingleShot(true);
    m_trimTimer->setInterval(trimDelayMs);
    connect(m_trimTimer, &QTimer::timeout, this, &HsFlowControl::trimHeap);
}

HsPeerSocket* HsFlowControl::admit(QTcpSocket* connection)
{
    auto* socket = new HsPeerSocket(connection, m_maxFrameBytes, this);
    m_sockets.append(socket);
    m_counted.insert(socket, 0);
    // The newcomer is already in the list, so it counts towards the limit, but it is passed over
    // when one is chosen to close.
    keepDescriptorsFree(socket);
    return socket;
}

void HsFlowControl::adopt(QWebSocket* socket)
{
    // Qt's WebSocket uses the connection it was handed but does not delete it: it goes with the
    // WebSocket as its child. A connection is told by its two ends.
    for (HsPeerSocket* peer : std::as_const(m_sockets)) {
        // A peer whose parent is still this object has not been adopted, which keeps one already
        // handed over from matching again.
        if (peer->parent() == this && peer->peerPort() == socket->peerPort() && peer->localPort() == socket->localPort()
            && peer->peerAddress() == socket->peerAddress()) {
            peer->setParent(socket);
            return;
        }
    }
}

void HsFlowControl::markGui(QWebSocket* socket)
{
    if (auto* peer = socket->findChild<HsPeerSocket*>(QString(), Qt::FindDirectChildrenOnly))
        peer->markGui();
}

void HsFlowControl::update(HsPeerSocket* socket)
{
    // A report that arrives after removal finds no entry and changes nothing.
    const auto counted = m_counted.find(socket);
    if (counted == m_counted.end())
        return;
    // A socket that is no longer connected counts as zero. One counted at 300 bytes that now holds
    // 500 adds 200 to the total; once closed, it takes off 500.
    const qint64 held = socket->state() == QAbstractSocket::ConnectedState ? socket->heldBytes() : 0;
    m_heldBytes += held - *counted;
    *counted = held;
    if (socket->unsentBytes() > maxUnsentBytes) {
        socket->abortConnection(QStringLiteral("does not read: %1 bytes unsent").arg(socket->unsentBytes()));
        return;
    }
    if (m_heldBytes > budgetBytes)
        enforceBudget();
}

void HsFlowControl::remove(HsPeerSocket* socket)
{
    const auto counted = m_counted.find(socket);
    if (counted == m_counted.end())
        return;
    // Takes off what was counted, not what the socket holds now, or the total would drift from the
    // sum of the entries.
    m_heldBytes -= *counted;
    m_counted.erase(counted);
    m_sockets.removeOne(socket);
    noteBurst();
}

void HsFlowControl::noteBurst()
{
    // A running timer is not restarted, so steady departures cannot put the trim off for ever.
    if (!m_trimTimer->isActive())
        m_trimTimer->start();
}

void HsFlowControl::enforceBudget()
{
    // Closing a socket reports back here; one pass does the work.
    if (m_enforcing)
        return;
    m_enforcing = true;
    while (m_heldBytes > budgetBytes) {
        HsPeerSocket* largest = nullptr;
        for (HsPeerSocket* socket : std::as_const(m_sockets)) {
            if (socket->state() != QAbstractSocket::ConnectedState)
                continue;
            // One whose peer does not read before any whose peer does, whoever it is; then one
            // whose closing frees something worth it (not one still in its handshake), not a
            // GUI's before a GUI's, the one that has waited longest for its peer, the one that
            // holds the most.
            const auto weight = [](HsPeerSocket* s) {
                const qint64 waited = s->stalledMs();
                const qint64 held = s->heldBytes();
                return std::make_tuple(waited >= stalledAfterMs, held >= worthClosingBytes, !s->isGui(), waited, held);
            };
            if (!largest || weight(socket) > weight(largest))
                largest = socket;
        }
        if (!largest || largest->heldBytes() == 0)
            break;
        largest->abortConnection(QStringLiteral("holds the most of %1 bytes held in all: %2 unsent, %3 unfinished")
                                     .arg(m_heldBytes)
                                     .arg(largest->unsentBytes())
                                     .arg(largest->unfinishedBytes()));
        update(largest);
    }
    m_enforcing = false;
}

int HsFlowControl::descriptorLimit() const
{
    rlimit limit {};
    // With no known limit the result is the largest int, so no connection is closed for
    // descriptors.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    // The limit is capped before the cast because rlim_t is wider than int. At least 8 connections
    // are allowed, even when the reserve exceeds the limit.
    return qMax(8, int(qMin<rlim_t>(limit.rlim_cur, std::numeric_limits<int>::max())) - reservedDescriptors);
}

void HsFlowControl::keepDescriptorsFree(HsPeerSocket* newcomer)
{
    const int limit = descriptorLimit();
    int open = 0;
    for (HsPeerSocket* socket : std::as_const(m_sockets))
        open += socket->state() == QAbstractSocket::ConnectedState;
    while (open > limit) {
        HsPeerSocket* idlest = nullptr;
        for (HsPeerSocket* socket : std::as_const(m_sockets)) {
            if (socket == newcomer || socket->isGui() || socket->state() != QAbstractSocket::ConnectedState)
                continue;
            if (!idlest || socket->lastInputMs() < idlest->lastInputMs())
                idlest = socket;
        }
        // Only GUIs and the newcomer are left, and they stay open even above the limit.
        if (!idlest)
            return;
        idlest->abortConnection(QStringLiteral("was idle the longest, to keep descriptors free"));
        --open;
    }
}

void HsFlowControl::trimHeap()
{
#if HS_OWN_ALLOCATOR
    // glibc keeps freed memory for the process; after a crowd or a long list has gone, most of
    // it is not needed again.
    const struct mallinfo2 info = mallinfo2();
    // `fordblks` is the free memory glibc still holds; a small amount is left for reuse.
    if (qint64(info.fordblks) > trimAboveBytes)
        malloc_trim(0);
#endif
}
