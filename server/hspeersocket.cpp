// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hspeersocket.h"

#include "hsflowcontrol.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

HsPeerSocket::HsPeerSocket(QTcpSocket* connection, qint64 maxFrameBytes, HsFlowControl* flow)
    : QTcpSocket(flow)
    , m_connection(connection)
    , m_flow(flow)
    , m_gate(maxFrameBytes)
{
    m_connection->setParent(this);
    // The kernel keeps the rest: a peer that sends faster than it is served waits for room.
    m_connection->setReadBufferSize(2 * sliceBytes);
    setSocketState(ConnectedState);
    setPeerAddress(m_connection->peerAddress());
    setPeerPort(m_connection->peerPort());
    setLocalAddress(m_connection->localAddress());
    setLocalPort(m_connection->localPort());
    // Unbuffered: every read comes through readData, so that only whole frames reach Qt.
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    m_lastInputMs = m_flow->elapsedMs();

    connect(m_connection, &QTcpSocket::readyRead, this, &HsPeerSocket::schedulePump);
    connect(m_connection, &QTcpSocket::bytesWritten, this, [this](qint64 bytes) {
        // The peer took some: what is left has waited since now.
        m_waitingSinceMs = m_connection->bytesToWrite() == 0 || !m_flow ? -1 : m_flow->elapsedMs();
        if (m_flow)
            m_flow->update(this);
        emit bytesWritten(bytes);
    });
    connect(m_connection, &QTcpSocket::errorOccurred, this, [this](SocketError error) {
        setSocketError(error);
        setErrorString(m_connection->errorString());
        emit errorOccurred(error);
    });
    connect(m_connection, &QTcpSocket::disconnected, this, &HsPeerSocket::onConnectionDisconnected);
    if (m_connection->bytesAvailable() > 0)
        schedulePump();
}

HsPeerSocket::~HsPeerSocket()
{
    if (m_flow)
        m_flow->remove(this);
}

qint64 HsPeerSocket::unsentBytes() const
{
    return m_connection->bytesToWrite();
}

qint64 HsPeerSocket::stalledMs() const
{
    if (m_waitingSinceMs < 0 || !m_flow || m_connection->bytesToWrite() == 0)
        return 0;
    return m_flow->elapsedMs() - m_waitingSinceMs;
}

qint64 HsPeerSocket::unfinishedBytes() const
{
    return m_connection->bytesAvailable() + m_gate.heldBytes() + m_gate.unfinishedMessageBytes()
        + (m_ready.size() - m_readyPos);
}

void HsPeerSocket::abortConnection(const QString& why)
{
    if (m_connection->state() == UnconnectedState)
        return;
    qDebug() << QStringLiteral("Closing a socket that %1: %2:%3").arg(why, peerAddress().toString()).arg(peerPort());
    m_connection->abort();
}

qint64 HsPeerSocket::bytesAvailable() const
{
    // Qt's reader loops while bytes are available; a closed device has none to give.
    if (!isOpen())
        return 0;
    // QIODevice's own part holds what a peek took.
    return QIODevice::bytesAvailable() + (m_ready.size() - m_readyPos);
}

qint64 HsPeerSocket::bytesToWrite() const
{
    return m_connection->bytesToWrite();
}

bool HsPeerSocket::canReadLine() const
{
    return QIODevice::canReadLine() || (isOpen() && m_ready.indexOf('\n', m_readyPos) >= 0);
}

void HsPeerSocket::close()
{
    // QAbstractSocket::abort() gives up the write channel before it closes.
    const bool aborting = writeChannelCount() == 0;
    QIODevice::close();
    // Qt closes the device when it refuses a frame; what the peer sent after it is never read.
    m_ready.clear();
    m_readyPos = 0;
    m_gate.clear();
    if (m_flow)
        m_flow->update(this);
    if (aborting) {
        m_connection->abort();
        return;
    }
    disconnectFromHost();
}

void HsPeerSocket::disconnectFromHost()
{
    if (m_connection->state() == UnconnectedState)
        return;
    // The process is ending: nothing would send the rest any more.
    if (QCoreApplication::closingDown()) {
        m_connection->abort();
        return;
    }
    m_connection->disconnectFromHost();
    if (m_connection->state() == UnconnectedState)
        return;
    // A peer that does not read would keep the rest, and the descriptor, for ever.
    auto* grace = new QTimer(m_connection);
    grace->setSingleShot(true);
    connect(grace, &QTimer::timeout, m_connection, &QTcpSocket::abort);
    grace->start(closeGraceMs);
}

qint64 HsPeerSocket::readData(char* data, qint64 maxSize)
{
    const qint64 available = m_ready.size() - m_readyPos;
    if (available == 0)
        return state() == ConnectedState ? 0 : -1;
    const qint64 count = qMin(available, maxSize);
    memcpy(data, m_ready.constData() + m_readyPos, size_t(count));
    m_readyPos += count;
    if (m_readyPos == m_ready.size()) {
        m_ready.clear();
        m_readyPos = 0;
        // Qt has had this slice; the next comes on a later turn.
        schedulePump();
    }
    return count;
}

qint64 HsPeerSocket::writeData(const char* data, qint64 size)
{
    if (m_connection->state() != ConnectedState)
        return -1;
    if (m_waitingSinceMs < 0 && m_flow)
        m_waitingSinceMs = m_flow->elapsedMs();
    // The connection keeps each piece it is handed until the last byte of it has gone out, so
    // small pieces keep what a slow peer costs close to what it has yet to take.
    qint64 written = 0;
    while (written < size) {
        const qint64 piece = m_connection->write(data + written, qMin(writePieceBytes, size - written));
        if (piece <= 0)
            break;
        written += piece;
    }
    // Pongs and close frames count as well as the messages.
    if (m_flow)
        m_flow->update(this);
    return written > 0 || size == 0 ? written : -1;
}

void HsPeerSocket::schedulePump()
{
    if (m_pumpScheduled)
        return;
    m_pumpScheduled = true;
    QTimer::singleShot(0, this, &HsPeerSocket::pump);
}

void HsPeerSocket::pump()
{
    m_pumpScheduled = false;
    if (!m_flow || !isOpen() || state() != ConnectedState || m_readyPos < m_ready.size())
        return;
    const qint64 incoming = m_connection->bytesAvailable();
    if (incoming > 0) {
        m_lastInputMs = m_flow->elapsedMs();
        m_gate.feed(m_connection, qMin(incoming, sliceBytes));
    }
    m_gate.take(&m_ready, sliceBytes * (m_isGui ? 4 : 1), sliceMessages * (m_isGui ? 4 : 1));
    if (m_gate.recentControlFrames() > maxControlFramesPerSecond) {
        abortConnection(QStringLiteral("floods control frames"));
        return;
    }
    const qint64 handed = m_ready.size();
    m_flow->update(this);
    if (state() != ConnectedState)
        return;
    if (handed >= sliceBytes)
        m_flow->noteBurst();
    if (handed > 0) {
        emit readyRead();
        return;
    }
    // Nothing whole yet: what is still in the socket's buffer is taken on the next turn.
    if (m_connection->bytesAvailable() > 0 || m_gate.hasWholeFrame())
        schedulePump();
}

void HsPeerSocket::onConnectionDisconnected()
{
    if (state() == UnconnectedState)
        return;
    setSocketState(UnconnectedState);
    if (m_flow)
        m_flow->update(this);
    emit stateChanged(UnconnectedState);
    emit disconnected();
}
