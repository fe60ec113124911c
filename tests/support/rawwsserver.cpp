// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rawwsserver.h"

#include <QCryptographicHash>
#include <QHostAddress>

// Accepts TCP clients, answers their WebSocket upgrade requests by hand and then leaves the latest
// socket to the test through client(). Each socket's readyRead leads to answerHandshake until a
// whole request has arrived. frame() stands apart from the connections: it only builds bytes,
// which a test can write to that socket.
RawWsServer::RawWsServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answerHandshake(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_listener.listen(QHostAddress::LocalHost);
}

QUrl RawWsServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_listener.serverPort()));
}

QTcpSocket* RawWsServer::client() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState ? m_client.data() : nullptr;
}

void RawWsServer::answerHandshake(QTcpSocket* socket)
{
    // The request ends with an empty line; after the answer nothing more is read.
    if (!socket->peek(64 * 1024).contains("\r\n\r\n"))
        return;
    // Up to here the request was only peeked at, so a partial one stays buffered for the next
    // readyRead.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    QByteArray key;
    for (const QByteArray& line : socket->readAll().split('\n')) {
        if (line.toLower().startsWith("sec-websocket-key:"))
            key = line.mid(line.indexOf(':') + 1).trimmed();
    }
    // The WebSocket handshake asks for the client's key joined to a fixed text, hashed with SHA-1
    // and Base64-encoded; a client refuses any other answer.
    const QByteArray accept
        = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: "
        + accept + "\r\n\r\n");
    // Reads nothing more: what the client writes stays in the system's buffers, and its own
    // writes back up.
    socket->setReadBufferSize(64 * 1024);
    m_client = socket;
    ++m_connections;
}

QByteArray RawWsServer::frame(int opcode, bool final, const QByteArray& payload, qint64 declaredLength)
{
    const quint64 length = quint64(declaredLength >= 0 ? declaredLength : payload.size());
    QByteArray out;
    out.append(char((final ? 0x80 : 0) | (opcode & 0x0F)));
    // Lengths up to 125 fit in this byte; 126 announces two length bytes and 127 eight, high byte
    // first. A length of 300 gives 126, 1, 44.
    if (length < 126) {
        out.append(char(length));
    } else if (length <= 0xFFFF) {
        out.append(char(126));
        out.append(char(length >> 8));
        out.append(char(length & 0xFF));
    } else {
        out.append(char(127));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.append(char((length >> shift) & 0xFF));
    }
    return out + payload;
}
