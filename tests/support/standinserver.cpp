// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "standinserver.h"

#include "eventwait.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTcpSocket>
#include <QWebSocket>

// Accepts WebSocket clients on a local port, sends them texts and keeps what they write. A
// connection enters through m_listener and is handed to m_server for the handshake; the resulting
// socket joins m_clients and leaves it again on its disconnected signal. Sending, flushing and
// stopping all work on that list. settle() builds on flush() to tell that the expected texts, and
// no more, have come.
StandInServer::StandInServer(QObject* parent, quint16 port)
    : QObject(parent)
    , m_server(QStringLiteral("stand-in"), QWebSocketServer::NonSecureMode)
    , m_port(port)
{
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            m_server.handleConnection(socket);
        }
    });
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            m_clients << socket;
            ++m_connections;
            connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
                m_received << text;
                emit receivedChanged();
            });
            connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                m_clients.removeOne(socket);
                // The socket is still emitting its signal here, so it may only be deleted later.
                socket->deleteLater();
            });
        }
    });
    start();
}

StandInServer::~StandInServer()
{
    // The clients go first, without telling a half-destroyed server that they left.
    const QList<QWebSocket*> clients = m_clients;
    m_clients.clear();
    for (QWebSocket* socket : clients) {
        socket->disconnect(this);
        delete socket;
    }
    m_listener.close();
}

QUrl StandInServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_port));
}

void StandInServer::send(const QString& text)
{
    for (QWebSocket* socket : std::as_const(m_clients))
        socket->sendTextMessage(text);
}

void StandInServer::sendState(const QVariantMap& state)
{
    send(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(state)).toJson(QJsonDocument::Compact)));
}

void StandInServer::clearReceived()
{
    m_received.clear();
    emit receivedChanged();
}

void StandInServer::stop()
{
    const bool wasListening = m_listener.isListening();
    m_listener.close();
    // Aborting a client removes it from the list.
    const QList<QWebSocket*> clients = m_clients;
    // Goes over a copy, because the live list shrinks during the loop.
    for (QWebSocket* socket : clients)
        socket->abort();
    if (wasListening)
        emit listeningChanged();
}

bool StandInServer::start()
{
    if (m_listener.isListening())
        return true;
    if (!m_listener.listen(QHostAddress::LocalHost, m_port))
        return false;
    // When port 0 was asked for, the system has chosen one; keeping it lets start() after stop()
    // listen where url() already points.
    m_port = m_listener.serverPort();
    emit listeningChanged();
    return true;
}

void StandInServer::closeClients()
{
    const QList<QWebSocket*> clients = m_clients;
    for (QWebSocket* socket : clients)
        socket->close();
}

bool StandInServer::flush(int timeoutMs)
{
    // A client answers a ping after everything it received before it, so its pong comes behind
    // every text it wrote in reply.
    QSet<QWebSocket*> waiting(m_clients.cbegin(), m_clients.cend());
    QList<QMetaObject::Connection> connections;
    for (QWebSocket* socket : std::as_const(m_clients)) {
        connections << connect(socket, &QWebSocket::pong, this, [&waiting, socket] { waiting.remove(socket); });
        // A client that leaves is taken off as well, or the wait would run to its time-out for a
        // pong that cannot come.
        connections << connect(socket, &QWebSocket::disconnected, this, [&waiting, socket] { waiting.remove(socket); });
        socket->ping();
    }
    const bool answered = waitUntil([&waiting] { return waiting.isEmpty(); }, timeoutMs);
    // The lambdas refer to the local set, so they must be cut off before it goes, also after a
    // time-out.
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        disconnect(connection);
    return answered;
}

bool StandInServer::settle(int count, int timeoutMs)
{
    // The count is checked again because flush() can bring in more: with count 2, a third text
    // written before the pong makes this false. Texts count from the last clearReceived(), and
    // both waits get the full timeoutMs.
    return waitUntil([this, count] { return m_received.size() >= count; }, timeoutMs) && flush(timeoutMs)
        && m_received.size() == count;
}
