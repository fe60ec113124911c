// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <QVariant>
#include <QWebSocketServer>

class QWebSocket;

// A stand-in for hushwell-server on a local port. It says what a test or a scene wants,
// including texts the real server never sends, and records what its clients write. The scene
// harness shows it to QML as "sceneServer".
class StandInServer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList received READ received NOTIFY receivedChanged)
    Q_PROPERTY(QString lastReceived READ lastReceived NOTIFY receivedChanged)
    Q_PROPERTY(bool listening READ isListening NOTIFY listeningChanged)

public:
    // Listens at once, on `port` or (0) on a free one.
    explicit StandInServer(QObject* parent = nullptr, quint16 port = 0);
    ~StandInServer() override;

    QUrl url() const;
    quint16 port() const { return m_port; }
    QStringList received() const { return m_received; }
    QString lastReceived() const { return m_received.isEmpty() ? QString() : m_received.last(); }
    bool isListening() const { return m_listener.isListening(); }
    // Connections accepted since the start.
    int connections() const { return m_connections; }

    // Sends a text to every connected client.
    Q_INVOKABLE void send(const QString& text);
    // Sends an object as a state text, for example {"unblockTime": 0}.
    Q_INVOKABLE void sendState(const QVariantMap& state);
    Q_INVOKABLE void clearReceived();
    // Drops every client and stops listening, as when the server ends; start() listens again
    // on the same port.
    Q_INVOKABLE void stop();
    Q_INVOKABLE bool start();
    // Closes every client's connection; the server goes on listening.
    void closeClients();

    // Pings every client and waits for each pong: whatever a client wrote before it answered has
    // then been received. True when every client answered.
    bool flush(int timeoutMs = 5000);
    // Waits until `count` texts have been received in all, then flushes; true when exactly
    // `count` have arrived.
    bool settle(int count, int timeoutMs = 5000);

signals:
    void receivedChanged();
    void listeningChanged();

private:
    // Accepts the connections with low delay set, so that short replies are not held back.
    QTcpServer m_listener;
    QWebSocketServer m_server;
    QList<QWebSocket*> m_clients;
    QStringList m_received;
    quint16 m_port = 0;
    int m_connections = 0;
};
