#pragma once

#include <QList>
#include <QObject>
#include <QTimeZone>

#include <memory>

class HsConfigHandler;
class QLockFile;
class QTimer;
class QWebSocket;
class QWebSocketCorsAuthenticator;
class QWebSocketServer;

// The blocking server: one local WebSocket endpoint for the browser extensions and the GUI,
// the rules store behind it and the once-a-second check of the block state.
class HsServer : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 40000;

    // `port` and `dataFolder` exist for in-process tests (port 0: any free one); the program
    // uses the defaults.
    explicit HsServer(QObject* parent = nullptr, quint16 port = defaultPort, const QString& dataFolder = QString());
    ~HsServer() override;

    bool start();
    HsConfigHandler* rules() const { return config; }
    int extensionCount() const { return int(extensionSockets.size()); }
    // The listening port once start() succeeded.
    quint16 serverPort() const { return port; }

    // Whether a WebSocket handshake carrying this Origin header may go on.
    static bool isAllowedOrigin(const QString& origin);

signals:
    void extensionCountChanged(QString countMessage);

public slots:
    void onNewConnection();
    void processTextMessage(const QString& message, QWebSocket* socket);
    void broadcastBlockState();
    void checkTime();

private:
    bool listen(QWebSocketServer* server, const class QHostAddress& address);
    void onOriginAuthenticationRequired(QWebSocketCorsAuthenticator* authenticator);
    void registerExtension(QWebSocket* socket);
    void subscribeClient(QWebSocket* socket);
    void emitExtensionCount();
    QString blockStateText() const;

    qint64 lastCheckTime = 0;
    QTimeZone lastTimeZone;
    QTimer* checkTimer = nullptr;
    QWebSocketServer* socketServer = nullptr;
    HsConfigHandler* config = nullptr;
    QList<QWebSocket*> extensionSockets;

    // localhost may resolve to either family, so the IPv6 loopback gets a listener of its own.
    QWebSocketServer* socketServer6 = nullptr;
    std::unique_ptr<QLockFile> instanceLock;
    quint16 port;
};
