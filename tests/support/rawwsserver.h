// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A stand-in for a hostile server on a free local port: it answers the WebSocket handshake and
// then writes whatever bytes a test gives it, frames no real server would send among them
// (fragments without end, lengths past any limit), and reads nothing.
class RawWsServer : public QObject {
    Q_OBJECT

public:
    explicit RawWsServer(QObject* parent = nullptr);

    QUrl url() const;
    // Connections whose handshake was answered since the start.
    int connections() const { return m_connections; }
    // The client of the latest answered handshake while it is connected, else null.
    QTcpSocket* client() const;

    // A frame as a server sends it (unmasked); `declaredLength` >= 0 puts that length in the
    // header instead of the payload's own.
    static QByteArray frame(int opcode, bool final, const QByteArray& payload, qint64 declaredLength = -1);

private:
    void answerHandshake(QTcpSocket* socket);

    QTcpServer m_listener;
    QPointer<QTcpSocket> m_client;
    int m_connections = 0;
};
