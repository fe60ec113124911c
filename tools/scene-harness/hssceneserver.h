#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebSocketServer>

class QWebSocket;

// A stand-in for hushwell-server on a free local port, reachable from QML as "sceneServer":
// it says what a scene or a test wants and records what the GUI's link writes.
class HsSceneServer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList received READ received NOTIFY receivedChanged)
    Q_PROPERTY(QString lastReceived READ lastReceived NOTIFY receivedChanged)
    Q_PROPERTY(bool listening READ isListening NOTIFY listeningChanged)

public:
    explicit HsSceneServer(QObject* parent = nullptr);
    ~HsSceneServer() override;

    QUrl url() const;
    QStringList received() const { return m_received; }
    QString lastReceived() const { return m_received.isEmpty() ? QString() : m_received.last(); }
    bool isListening() const { return m_server.isListening(); }

    // Sends a text to every connected client.
    Q_INVOKABLE void send(const QString& text);
    // Sends an object as a state text, for example {"unblockTime": 0}.
    Q_INVOKABLE void sendState(const QVariantMap& state);
    Q_INVOKABLE void clearReceived();
    // Drops every client and stops listening, as when the server ends; start() listens again
    // on the same port.
    Q_INVOKABLE void stop();
    Q_INVOKABLE bool start();

signals:
    void receivedChanged();
    void listeningChanged();

private:
    QWebSocketServer m_server;
    QList<QWebSocket*> m_clients;
    QStringList m_received;
    quint16 m_port = 0;
};
