// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsclockwatch.h"
#include "hspeerrights.h"
#include "hsprotocol.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

class HsAcceptor;
class HsRulesStore;
class HsFlowControl;
class HsHistory;
class HsPeerCheck;
class QHostAddress;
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
    // What one peer may send at once: a message may carry a 100 000-site list (about 4 MB)
    // several times over.
    static constexpr quint64 maxIncomingBytes = 16 * 1024 * 1024;
    // Every real peer says its hello at once; a socket that does not only holds a descriptor.
    static constexpr int helloTimeoutMs = 5000;
    static constexpr int loggedCharacters = 300;

    // `port` and `dataFolder` exist for in-process tests (port 0: any free one); the program
    // uses the defaults.
    explicit HsServer(
        QObject* parent = nullptr, quint16 port = HsProtocol::port, const QString& dataFolder = QString());
    ~HsServer() override;

    // Lifts the process's soft limit on open descriptors to the hard one, so that a crowd of
    // idle local connections cannot crowd out the GUI.
    static void raiseDescriptorLimit();

    bool start();
    HsRulesStore* rulesStore() const { return m_rulesStore; }
    HsHistory* history() const { return m_history; }
    // The extension sockets that count for the coverage (see counts()).
    int extensionCount() const;
    // The listening port once start() succeeded.
    quint16 serverPort() const { return port; }
    // What a restart into an upgraded program hands over: the single-instance lock, held since
    // start(), and the listening sockets.
    QLockFile* singleInstanceLock() const { return instanceLock.get(); }
    QList<qintptr> listeningDescriptors() const;

    // The browsers of the registered extension sockets that came from a browser, each with its
    // number of sockets.
    QMap<QString, int> extensionBrowsers() const;

signals:
    void extensionCountChanged(QString countMessage);

public slots:
    void onNewConnection();
    void processTextMessage(const QString& message, QWebSocket* socket);
    void broadcastBlockState();
    void checkTime();

private:
    bool listen(HsAcceptor* acceptor, const QHostAddress& address);
    void onOriginAuthenticationRequired(QWebSocketCorsAuthenticator* authenticator);
    void registerExtension(QWebSocket* socket, bool proven);
    bool counts(QWebSocket* socket) const;
    void warnListenOnly(QWebSocket* socket);
    void subscribeClient(QWebSocket* socket);
    void forget(QWebSocket* socket);
    void sendToClients(const QString& text);
    // The subscribed GUIs but `sender`, with a text made only when there is one.
    void tellOtherClients(QWebSocket* sender, const std::function<QString()>& text);
    void send(QWebSocket* socket, const QString& text);
    void emitExtensionCount();
    // The history's texts: a blocked page reported, the block's end asked for, the GUI's
    // settings and clearing. True when `message` was one of them.
    bool processHistoryMessage(const QString& message, QWebSocket* socket);
    void sendBlockEnd(QWebSocket* socket);
    static void logMessage(const QString& message);

    HsClockWatch clockWatch;
    QTimer* checkTimer = nullptr;
    QWebSocketServer* socketServer = nullptr;
    HsRulesStore* m_rulesStore = nullptr;
    // Every connection passes through it: budgets, fair turns, descriptors in reserve.
    HsFlowControl* flow = nullptr;
    // Every connection waits for it: the peer's user and programs.
    HsPeerCheck* peerCheck = nullptr;
    // Each socket at most once per role, in order of its first hello.
    QList<QWebSocket*> extensionSockets;
    QList<QWebSocket*> clientSockets;
    // Extension sockets that asked to hear the block's end after the block state.
    QSet<QWebSocket*> blockEndSockets;
    HsHistory* m_history = nullptr;
    // What each accepted socket may do, from its handshake; `proven` once its extension hello
    // carried our extension's proof; `warned` once its first ignored text has been logged.
    struct PeerRecord {
        HsPeerRights::Peer peer;
        bool proven = false;
        bool warned = false;
    };
    QHash<QWebSocket*, PeerRecord> peers;
    // The browsers the GUIs were last told of.
    QMap<QString, int> toldBrowsers;

    // localhost may resolve to either family, so each loopback address gets a listener; both
    // hand their sockets to the one WebSocket server.
    HsAcceptor* acceptor4 = nullptr;
    HsAcceptor* acceptor6 = nullptr;
    std::unique_ptr<QLockFile> instanceLock;
    quint16 port;
};
