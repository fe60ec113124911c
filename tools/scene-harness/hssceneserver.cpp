/*
 * Listens on the local host, keeps each accepted client in m_clients until it disconnects, and
 * appends what the clients write to m_received. The class is StandInServer under its alias. The
 * port found by the first start() is kept, so that stop() and start() can alternate while url()
 * stays the same.
 */
#include "hssceneserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

HsSceneServer::HsSceneServer(QObject* parent)
    : QObject(parent)
    , m_server(QStringLiteral("scene-server"), QWebSocketServer::NonSecureMode)
{
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied until it
        // returns null.
        while (QWebSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            m_clients << socket;
            connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
                m_received << text;
                emit receivedChanged();
            });
            connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                m_clients.removeOne(socket);
                // The socket is still emitting this signal, so it must not be deleted on the spot.
                socket->deleteLater();
            });
        }
    });
    start();
}

HsSceneServer::~HsSceneServer()
{
    // The clients go first, without telling a half-destroyed server that they left.
    const QList<QWebSocket*> clients = m_clients;
    m_clients.clear();
    for (QWebSocket* socket : clients) {
        socket->disconnect(this);
        delete socket;
    }
    m_server.close();
}

QUrl HsSceneServer::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_port));
}

void HsSceneServer::send(const QString& text)
{
    for (QWebSocket* socket : std::as_const(m_clients))
        socket->sendTextMessage(text);
}

void HsSceneServer::sendState(const QVariantMap& state)
{
    send(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(state)).toJson(QJsonDocument::Compact)));
}

void HsSceneServer::clearReceived()
{
    m_received.clear();
    emit receivedChanged();
}

void HsSceneServer::stop()
{
    // Read before close(), which clears it; a second stop() then emits nothing.
    const bool wasListening = m_server.isListening();
    m_server.close();
    // Aborting a client removes it from the list.
    const QList<QWebSocket*> clients = m_clients;
    for (QWebSocket* socket : clients)
        socket->abort();
    if (wasListening)
        emit listeningChanged();
}

bool HsSceneServer::start()
{
    if (m_server.isListening())
        return true;
    // m_port is 0 at first, which lets the system choose a free port; later calls ask for the
    // stored one and fail if it has been taken meanwhile.
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server.serverPort();
    emit listeningChanged();
    return true;
}
