// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsserver.h"

#include "hsacceptor.h"
#include "hsappmodeclass.h"
#include "hsclock.h"
#include "hsflowcontrol.h"
#include "hshistory.h"
#include "hsinterval.h"
#include "hspeercheck.h"
#include "hspeersocket.h"
#include "hsprivatefiles.h"
#include "hsprogramfile.h"
#include "hsprotocol.h"
#include "hsrulesstore.h"
#include "hsschedule.h"
#include "hsselfupdate.h"

#include <QDebug>
#include <QHostAddress>
#include <QLockFile>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <sys/resource.h>

#include <algorithm>
#include <limits>
#include <utility>

HsServer::HsServer(QObject* parent, quint16 port, const QString& dataFolder)
    : QObject(parent)
    , checkTimer(new QTimer(this))
    , m_rulesStore(dataFolder.isEmpty() ? new HsRulesStore(this) : new HsRulesStore(dataFolder, this))
    , flow(new HsFlowControl(maxIncomingBytes, this))
    , peerCheck(new HsPeerCheck(this))
    , port(port)
{
    checkTimer->setObjectName(QStringLiteral("checkTimer"));
    // Extensions first, then the GUIs, in the order the pushes go out.
    connect(m_rulesStore, &HsRulesStore::unblockTimeChanged, this, &HsServer::broadcastBlockState);
    connect(m_rulesStore, &HsRulesStore::blockListChanged, this, &HsServer::broadcastBlockState);
    connect(m_rulesStore, &HsRulesStore::unblockTimeChanged, this, &HsServer::sendToClients);
    connect(this, &HsServer::extensionCountChanged, this, &HsServer::sendToClients);
    connect(checkTimer, &QTimer::timeout, this, &HsServer::checkTime);
    // After the pushes: it hears of a change once the peers have.
    m_history = new HsHistory(m_rulesStore, this);
    connect(m_history, &HsHistory::cleared, this, [this] { sendToClients(HsProtocol::historyCleared); });
}

HsServer::~HsServer() = default;

void HsServer::raiseDescriptorLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        qDebug() << "Could not raise the limit on open files";
}

bool HsServer::start()
{
    instanceLock = std::make_unique<QLockFile>(HsPrivateFiles::serverLockFile());
    if (!HsProgramFile::takeLock(*instanceLock, 100)) {
        // Only a lock that another process holds means a server runs.
        if (instanceLock->error() == QLockFile::LockFailedError)
            qDebug() << "Server already running";
        else
            qDebug() << QStringLiteral("Could not make the lock file %1").arg(HsPrivateFiles::serverLockFile());
        return false;
    }

    if (!m_rulesStore->load()) {
        qDebug() << "Failed to load config";
        return false;
    }
    m_history->open();

    socketServer = new QWebSocketServer(QStringLiteral("HushwellServer"), QWebSocketServer::NonSecureMode, this);
    socketServer->setHandshakeTimeout(helloTimeoutMs);
    connect(socketServer, &QWebSocketServer::newConnection, this, &HsServer::onNewConnection);
    // Direct: the decision must be made before the handshake is answered.
    connect(socketServer, &QWebSocketServer::originAuthenticationRequired, this,
        &HsServer::onOriginAuthenticationRequired, Qt::DirectConnection);
    connect(peerCheck, &HsPeerCheck::checked, socketServer, [this](QTcpSocket* connection) {
        // One that ended while it waited never reaches Qt, which would not delete it.
        if (connection->state() == QAbstractSocket::ConnectedState)
            socketServer->handleConnection(connection);
        else
            connection->deleteLater();
    });

    acceptor4 = new HsAcceptor(this);
    acceptor6 = new HsAcceptor(this);
    if (!listen(acceptor4, QHostAddress(QHostAddress::LocalHost)))
        return false;
    // Port 0 (tests) lets the system pick one; both families then share it.
    port = acceptor4->serverPort();
    if (!listen(acceptor6, QHostAddress(QHostAddress::LocalHostIPv6)))
        return false;

    qDebug() << QStringLiteral("Server is up! Port: %1").arg(port);
    checkTimer->start(1000);
    return true;
}

bool HsServer::listen(HsAcceptor* acceptor, const QHostAddress& address)
{
    connect(acceptor, &HsAcceptor::accepted, this, [this](QTcpSocket* connection) {
        // Admitted before its program is looked for, so that the descriptors stay in reserve.
        if (const std::optional<quint64> inode = peerCheck->ownUsersSocket(connection))
            peerCheck->findPrograms(flow->admit(connection), *inode);
    });
    // After an upgrade the program before hands its sockets over (HsSelfUpdate).
    const int handedOver = HsSelfUpdate::takeListener(address, port);
    if (handedOver >= 0 ? acceptor->adopt(handedOver) : acceptor->listen(address, port))
        return true;
    // A machine without IPv6 still serves localhost over IPv4.
    if (address.protocol() == QAbstractSocket::IPv6Protocol && !QNetworkInterface::allAddresses().contains(address)) {
        qDebug() << QStringLiteral("IPv6 loopback not available: %1").arg(acceptor->errorString());
        return true;
    }
    qDebug() << "Failed to run server: " << acceptor->errorString();
    return false;
}

QList<qintptr> HsServer::listeningDescriptors() const
{
    QList<qintptr> descriptors;
    for (const HsAcceptor* acceptor : { acceptor4, acceptor6 }) {
        if (acceptor && acceptor->socketDescriptor() >= 0)
            descriptors << acceptor->socketDescriptor();
    }
    return descriptors;
}

void HsServer::onOriginAuthenticationRequired(QWebSocketCorsAuthenticator* authenticator)
{
    const bool allowed = HsPeerRights::mayConnect(authenticator->origin());
    authenticator->setAllowed(allowed);
    if (!allowed)
        qDebug() << QStringLiteral("Refused connection from origin: %1").arg(authenticator->origin());
}

void HsServer::onNewConnection()
{
    while (QWebSocket* socket = socketServer->nextPendingConnection()) {
        // Qt hands the socket out without a parent; it belongs to the server's object tree.
        socket->setParent(socketServer);
        flow->adopt(socket);
        // Larger frames and messages close the connection before they are held in memory.
        socket->setMaxAllowedIncomingFrameSize(maxIncomingBytes);
        socket->setMaxAllowedIncomingMessageSize(maxIncomingBytes);
        // Each message in one frame: Qt's reader, the GUI's among them, refuses a fragment that
        // ends inside a character, and Qt cuts long messages by bytes.
        socket->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
        qDebug() << QStringLiteral("New socket connected with address: %1:%2")
                        .arg(socket->peerAddress().toString())
                        .arg(socket->peerPort());
        peers.insert(socket, { HsPeerRights::of(socket) });

        connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& message) { processTextMessage(message, socket); });
        const QPointer<QWebSocket> guarded(socket);
        // Deleted on a later turn of the event loop, never inside the disconnection handler.
        connect(socket, &QWebSocket::disconnected, this, [this, guarded] {
            QTimer::singleShot(0, this, [guarded] {
                if (guarded)
                    guarded->deleteLater();
            });
        });
        // Only the pointer is used: the socket is no longer a QWebSocket here.
        connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
        QTimer::singleShot(helloTimeoutMs, socket, [this, socket] {
            if (extensionSockets.contains(socket) || clientSockets.contains(socket))
                return;
            qDebug() << QStringLiteral("Closing a socket that sent no hello: %1:%2")
                            .arg(socket->peerAddress().toString())
                            .arg(socket->peerPort());
            socket->abort();
        });
    }
}

void HsServer::forget(QWebSocket* socket)
{
    // Out of both lists before anything is sent, so nothing is sent to the dying socket.
    peers.remove(socket);
    clientSockets.removeAll(socket);
    blockEndSockets.remove(socket);
    if (extensionSockets.removeAll(socket) > 0)
        emitExtensionCount();
}

void HsServer::logMessage(const QString& message)
{
    // A whole site list in the log would fill the disk and show the user's list to anyone reading it.
    if (message.size() <= loggedCharacters)
        qDebug() << message;
    else
        qDebug().nospace() << QStringView(message).left(loggedCharacters) << "... (" << message.size()
                           << " characters)";
}

void HsServer::processTextMessage(const QString& message, QWebSocket* socket)
{
    // Reports of blocked pages come often and name the sites a person reaches for: they are
    // handled before the log, which never holds them.
    if (processHistoryMessage(message, socket))
        return;
    QStringView payload;
    const bool provenHello = HsProtocol::splitCommand(message, HsProtocol::extensionProofPrefix, &payload);
    // The proof is for the server alone, not for whoever reads its log.
    logMessage(provenHello ? HsProtocol::extensionProofPrefix + QStringLiteral("(proof withheld)") : message);

    // A browser context, or a peer not known, may listen, never steer.
    const auto peer = peers.find(socket);
    const bool listenOnly = peer == peers.end() || peer->peer.listenOnly;
    if (listenOnly && message != HsProtocol::extensionHello && !provenHello) {
        if (peer != peers.end() && !std::exchange(peer->warned, true))
            warnListenOnly(socket);
        return;
    }

    if (message == HsProtocol::extensionHello) {
        registerExtension(socket, false);
    } else if (provenHello) {
        const bool proven = HsPeerRights::isExtensionProof(payload);
        if (!proven)
            qDebug() << QStringLiteral("Not counting an extension whose proof is not ours: %1:%2")
                            .arg(socket->peerAddress().toString())
                            .arg(socket->peerPort());
        registerExtension(socket, proven);
    } else if (message == HsProtocol::clientHello) {
        subscribeClient(socket);
    } else if (HsProtocol::splitCommand(message, HsProtocol::blockPrefix, &payload)) {
        const HsHistory::Command command(m_history);
        m_rulesStore->setUnblockTime(HsProtocol::toNumber64(payload));
    } else if (HsProtocol::splitCommand(message, HsProtocol::switchModePrefix, &payload)) {
        const int mode = m_rulesStore->appMode();
        m_rulesStore->setAppMode(HsProtocol::toNumber(payload));
        // Another program (hushwellctl) may steer too: the GUIs' mirrors follow. Not back to the
        // sender, whose echo of its own change could otherwise cross a newer one.
        if (m_rulesStore->appMode() != mode)
            tellOtherClients(socket, [this] { return HsProtocol::appModeMessage(m_rulesStore->appMode()); });
        if (m_rulesStore->appMode() == HsAppModeClass::Schedule)
            checkTime();
    } else if (HsProtocol::splitCommand(message, HsProtocol::blockListPrefix, &payload)) {
        const QString blockList = m_rulesStore->blockListJson();
        m_rulesStore->setBlockList(payload);
        if (m_rulesStore->blockListJson() != blockList)
            tellOtherClients(socket, [this] { return HsProtocol::blockListMessage(m_rulesStore->blockListJson()); });
    } else if (HsProtocol::splitCommand(message, HsProtocol::intervalsPrefix, &payload)) {
        m_rulesStore->setIntervals(payload);
    } else if (HsProtocol::splitCommand(message, HsProtocol::historySettingsPrefix, &payload)) {
        m_history->applySettings(payload);
    } else if (message == HsProtocol::clearHistory) {
        m_history->clear();
    }
}

bool HsServer::processHistoryMessage(const QString& message, QWebSocket* socket)
{
    QStringView host;
    const bool attempt = HsProtocol::splitCommand(message, HsProtocol::attemptPrefix, &host);
    if (!attempt && message != HsProtocol::wantBlockEnd)
        return false;
    // An extension socket that counts (our own extension, proven, or a local program), which may
    // only listen otherwise, may say these two; nobody else does.
    if (!extensionSockets.contains(socket) || !counts(socket))
        return true;
    if (!attempt) {
        if (!blockEndSockets.contains(socket)) {
            blockEndSockets.insert(socket);
            sendBlockEnd(socket);
        }
        return true;
    }
    if (const std::optional<int> count = m_history->recordAttempt(socket, host, peers.value(socket).peer.browser))
        send(socket, HsProtocol::attemptsTodayMessage(HsHistory::normalHost(host), *count));
    return true;
}

void HsServer::sendBlockEnd(QWebSocket* socket)
{
    send(socket, HsProtocol::blockEndMessage(m_rulesStore->unblockTime()));
}

void HsServer::warnListenOnly(QWebSocket* socket)
{
    const QString from = QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    if (!socket->origin().trimmed().isEmpty()) {
        qDebug() << QStringLiteral("Ignoring everything but the extension hello from origin: %1").arg(socket->origin());
        return;
    }
    // The programs behind a socket without an Origin: a browser's, or none that could be read.
    const QStringList programs = HsPeerCheck::programsOf(socket);
    qDebug() << QStringLiteral("Ignoring everything but the extension hello from %1: %2")
                    .arg(programs.isEmpty() ? QStringLiteral("a program not known")
                                            : programs.join(QStringLiteral(", ")),
                        from);
}

void HsServer::registerExtension(QWebSocket* socket, bool proven)
{
    send(socket, HsProtocol::blockStateText(m_rulesStore->unblockTime(), m_rulesStore->blockListJson()));
    const auto peer = peers.find(socket);
    if (peer != peers.end() && proven)
        peer->proven = true;
    if (blockEndSockets.contains(socket))
        sendBlockEnd(socket);
    // A repeated hello is answered again but does not count the socket twice.
    if (!extensionSockets.contains(socket))
        extensionSockets.append(socket);
    emitExtensionCount();
}

bool HsServer::counts(QWebSocket* socket) const
{
    // A program that may steer could read the proof from the extension's files; what runs in a
    // browser, and what is not known, must show it.
    const PeerRecord record = peers.value(socket);
    return record.proven || !record.peer.listenOnly;
}

int HsServer::extensionCount() const
{
    return int(std::count_if(
        extensionSockets.begin(), extensionSockets.end(), [this](QWebSocket* socket) { return counts(socket); }));
}

void HsServer::subscribeClient(QWebSocket* socket)
{
    // Before the state goes out: a GUI's socket is kept over others while it is written.
    flow->markGui(socket);
    send(socket, m_rulesStore->toJson());
    send(socket, HsProtocol::extensionCountMessage(extensionCount()));
    if (!toldBrowsers.isEmpty())
        send(socket, HsProtocol::extensionBrowsersMessage(toldBrowsers));
    if (!clientSockets.contains(socket))
        clientSockets.append(socket);
}

void HsServer::send(QWebSocket* socket, const QString& text)
{
    // A socket let go keeps its roles until it is deleted on the next turn of the event loop.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A peer that leaves too much unread is let go by the flow control, as the bytes go out.
    socket->sendTextMessage(text);
}

void HsServer::sendToClients(const QString& text)
{
    for (QWebSocket* socket : std::as_const(clientSockets))
        send(socket, text);
}

void HsServer::tellOtherClients(QWebSocket* sender, const std::function<QString()>& text)
{
    QString built;
    for (QWebSocket* socket : std::as_const(clientSockets)) {
        if (socket == sender)
            continue;
        // Built once, and only when someone listens: a block list may be megabytes long.
        if (built.isNull())
            built = text();
        send(socket, built);
    }
}

void HsServer::emitExtensionCount()
{
    emit extensionCountChanged(HsProtocol::extensionCountMessage(extensionCount()));
    // Right behind the count, to the same GUIs, whenever it changed: which browsers the
    // extensions run in. A GUI that does not know the message ignores it.
    const QMap<QString, int> browsers = extensionBrowsers();
    if (browsers == toldBrowsers)
        return;
    toldBrowsers = browsers;
    sendToClients(HsProtocol::extensionBrowsersMessage(browsers));
}

QMap<QString, int> HsServer::extensionBrowsers() const
{
    // Local programs that say the extension hello (tests, tools) run in no browser.
    QMap<QString, int> browsers;
    for (QWebSocket* socket : extensionSockets) {
        const QString browser = peers.value(socket).peer.browser;
        if (!browser.isEmpty() && counts(socket))
            ++browsers[browser];
    }
    return browsers;
}

void HsServer::broadcastBlockState()
{
    const QString state = HsProtocol::blockStateText(m_rulesStore->unblockTime(), m_rulesStore->blockListJson());
    QString end;
    for (QWebSocket* socket : std::as_const(extensionSockets)) {
        send(socket, state);
        // Right after the list, to the extensions that asked; the others would take it for a state.
        if (blockEndSockets.contains(socket)) {
            if (end.isNull())
                end = HsProtocol::blockEndMessage(m_rulesStore->unblockTime());
            send(socket, end);
        }
    }
}

void HsServer::checkTime()
{
    const HsClockWatch::Change change = clockWatch.check();
    const qint64 now = change.now;

    // A running timed block keeps the time it had left before the jump.
    if (change.jumped && m_rulesStore->unblockTime() != 0 && m_rulesStore->appMode() != HsAppModeClass::Schedule) {
        qint64 moved = 0;
        // An end time sent near the limit of the type stays there instead of wrapping round.
        if (qAddOverflow(m_rulesStore->unblockTime(), change.delta, &moved))
            moved = change.delta > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        m_rulesStore->setUnblockTime(moved);
    }
    const bool clockChanged = change.jumped || change.zoneChanged;

    // With nothing to block, nothing expires and the schedule is not looked at.
    if (!m_rulesStore->hasSites())
        return;

    if (m_rulesStore->unblockTime() <= now)
        m_rulesStore->setUnblockTime(0);

    if ((m_rulesStore->unblockTime() == 0 || clockChanged) && m_rulesStore->appMode() == HsAppModeClass::Schedule) {
        const QDateTime local = HsClock::current().localDateTime();
        const HsInterval* running = HsSchedule::runningInterval(m_rulesStore->intervals(), local);
        // The block lasts until the interval's end, in epoch seconds.
        m_rulesStore->setUnblockTime(running ? now + (running->end() - HsClock::secsOfDay(local)) : 0);
    }
}
