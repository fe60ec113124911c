// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

class HsPeerSocket;
class QTcpSocket;
class QTimer;
class QWebSocket;

// What all connections together may cost the server. Every socket's unsent and unfinished bytes
// count against one budget; past it a socket whose peer does not read is closed first, then one
// that is not a GUI's, a reading GUI's last. Descriptors are kept in reserve so that a GUI can
// always connect: past the limit the longest idle socket that is not a GUI's is closed. After
// bursts the freed heap is given back.
class HsFlowControl : public QObject {
    Q_OBJECT

public:
    // Room for a few peers with a full rules file (32 MB) each unread.
    static constexpr qint64 budgetBytes = 256 * 1024 * 1024;
    // Descriptors kept free for the process itself (files, pipes, listeners) and for a GUI.
    static constexpr int reservedDescriptors = 48;
    // A socket's own share: a peer that leaves two full rules' worth unread is not reading.
    static constexpr qint64 maxUnsentBytes = 64 * 1024 * 1024;
    // Freed heap above this is handed back to the system, a moment after a burst ends.
    static constexpr qint64 trimAboveBytes = 4 * 1024 * 1024;
    static constexpr int trimDelayMs = 1000;
    // A socket whose peer has taken none of its unsent bytes for this long is not reading.
    static constexpr qint64 stalledAfterMs = 500;
    // A reading socket that holds less is closed only after every one that holds more: closing
    // it would free next to nothing.
    static constexpr qint64 worthClosingBytes = 256 * 1024;

    explicit HsFlowControl(qint64 maxFrameBytes, QObject* parent = nullptr);

    // Wraps a newly accepted connection; the result is what Qt's WebSocket server is given.
    HsPeerSocket* admit(QTcpSocket* connection);
    // Hands the connection under a WebSocket that Qt's server made of it to that WebSocket.
    void adopt(QWebSocket* socket);
    // The GUI's sockets are served first and closed last.
    void markGui(QWebSocket* socket);

    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // Called by a socket whenever what it holds may have changed.
    void update(HsPeerSocket* socket);
    void remove(HsPeerSocket* socket);
    // A large message or write went through; the heap is looked at shortly.
    void noteBurst();

private:
    void enforceBudget();
    void keepDescriptorsFree(HsPeerSocket* newcomer);
    int descriptorLimit() const;
    void trimHeap();

    QList<HsPeerSocket*> m_sockets;
    QHash<HsPeerSocket*, qint64> m_counted;
    qint64 m_heldBytes = 0;
    qint64 m_maxFrameBytes;
    bool m_enforcing = false;
    QElapsedTimer m_clock;
    QTimer* m_trimTimer = nullptr;
};
