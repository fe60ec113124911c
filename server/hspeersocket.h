// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsframegate.h"

#include <QPointer>
#include <QTcpSocket>

class HsFlowControl;

// The connection Qt's WebSocket server is handed: a QTcpSocket that stands in front of the real
// one, which it owns. Reading, it takes no more than a slice of the peer's bytes per turn of the
// event loop and passes them through the frame gate, so that one busy peer cannot starve the
// others; writing goes straight to the real socket. What it holds (unsent and unfinished bytes)
// is reported to the flow control, which may close it.
class HsPeerSocket : public QTcpSocket {
    Q_OBJECT

public:
    // Per turn of the event loop: bytes of whole frames and whole messages handed to Qt.
    static constexpr qint64 sliceBytes = 256 * 1024;
    static constexpr int sliceMessages = 32;
    // Control frames a peer may send within a second; a flood of pings costs a pong each.
    static constexpr int maxControlFramesPerSecond = 200;
    // Outgoing bytes go to the real socket in pieces of this size.
    static constexpr qint64 writePieceBytes = 64 * 1024;
    // How long a closed connection may take to send what it still has.
    static constexpr int closeGraceMs = 3000;

    HsPeerSocket(QTcpSocket* connection, qint64 maxFrameBytes, HsFlowControl* flow);
    ~HsPeerSocket() override;

    qint64 unsentBytes() const;
    qint64 unfinishedBytes() const;
    qint64 heldBytes() const { return unsentBytes() + unfinishedBytes(); }
    // When the peer last sent anything (ms since the flow control started).
    qint64 lastInputMs() const { return m_lastInputMs; }
    bool isGui() const { return m_isGui; }
    // How long bytes have been waiting to go out without the peer taking any, 0 when none wait.
    qint64 stalledMs() const;
    void markGui() { m_isGui = true; }
    // Closes the real connection at once, dropping what it holds, with one log line.
    void abortConnection(const QString& why);

    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool canReadLine() const override;
    void close() override;
    void disconnectFromHost() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void schedulePump();
    void pump();
    void onConnectionDisconnected();

    QTcpSocket* m_connection;
    // Gone first when the server is torn down.
    QPointer<HsFlowControl> m_flow;
    HsFrameGate m_gate;
    // Whole frames handed on, not yet read by Qt.
    QByteArray m_ready;
    qsizetype m_readyPos = 0;
    bool m_pumpScheduled = false;
    bool m_isGui = false;
    qint64 m_lastInputMs = 0;
    qint64 m_waitingSinceMs = -1;
};
