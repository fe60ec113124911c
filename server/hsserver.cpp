#include "hsserver.h"

#include "hsappmodeclass.h"
#include "hsclock.h"
#include "hsconfighandler.h"
#include "hsconstants.h"
#include "hsinterval.h"
#include "hsprotocol.h"

#include <QDebug>
#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QLockFile>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include <limits>

HsServer::HsServer(QObject* parent, quint16 port, const QString& dataFolder)
    : QObject(parent)
    , lastCheckTime(HsClock::current().utcSecs())
    , lastTimeZone(HsClock::current().timeZone())
    , checkTimer(new QTimer(this))
    , config(dataFolder.isEmpty() ? new HsConfigHandler(this) : new HsConfigHandler(dataFolder, this))
    , port(port)
{
    connect(config, &HsConfigHandler::unblockTimeChanged, this, &HsServer::broadcastBlockState);
    connect(config, &HsConfigHandler::blockListChanged, this, &HsServer::broadcastBlockState);
    connect(checkTimer, &QTimer::timeout, this, &HsServer::checkTime);
}

HsServer::~HsServer() = default;

bool HsServer::start()
{
    instanceLock = std::make_unique<QLockFile>(QDir::temp().filePath(HsConstants::applicationName + "Server"));
    if (!instanceLock->tryLock(100)) {
        qDebug() << "Server already running";
        return false;
    }

    if (!config->load()) {
        qDebug() << "Failed to load config";
        return false;
    }

    socketServer = new QWebSocketServer(QStringLiteral("HushwellServer"), QWebSocketServer::NonSecureMode, this);
    socketServer6 = new QWebSocketServer(QStringLiteral("HushwellServer"), QWebSocketServer::NonSecureMode, this);
    if (!listen(socketServer, QHostAddress(QHostAddress::LocalHost)))
        return false;
    // Port 0 (tests) lets the system pick one; both families then share it.
    port = socketServer->serverPort();
    if (!listen(socketServer6, QHostAddress(QHostAddress::LocalHostIPv6)))
        return false;

    qDebug() << QStringLiteral("Server is up! Port: %1").arg(port);
    checkTimer->start(1000);
    return true;
}

bool HsServer::listen(QWebSocketServer* server, const QHostAddress& address)
{
    connect(server, &QWebSocketServer::newConnection, this, &HsServer::onNewConnection);
    // Direct: the decision must be made before the handshake is answered.
    connect(server, &QWebSocketServer::originAuthenticationRequired, this, &HsServer::onOriginAuthenticationRequired,
        Qt::DirectConnection);
    if (server->listen(address, port))
        return true;
    // A machine without IPv6 still serves localhost over IPv4.
    if (address.protocol() == QAbstractSocket::IPv6Protocol && !QNetworkInterface::allAddresses().contains(address)) {
        qDebug() << QStringLiteral("IPv6 loopback not available: %1").arg(server->errorString());
        return true;
    }
    qDebug() << "Failed to run server: " << server->errorString();
    return false;
}

bool HsServer::isAllowedOrigin(const QString& origin)
{
    // Native programs send no Origin; browsers send one for every page and extension. Only
    // extension pages may talk to the server, never an ordinary web page.
    if (origin.isEmpty())
        return true;
    static const QStringList extensionSchemes {
        QStringLiteral("chrome-extension"),
        QStringLiteral("moz-extension"),
        QStringLiteral("extension"),
        QStringLiteral("safari-web-extension"),
    };
    const int colon = origin.indexOf(QLatin1String("://"));
    return colon > 0 && extensionSchemes.contains(origin.left(colon).toLower());
}

void HsServer::onOriginAuthenticationRequired(QWebSocketCorsAuthenticator* authenticator)
{
    const bool allowed = isAllowedOrigin(authenticator->origin());
    authenticator->setAllowed(allowed);
    if (!allowed)
        qDebug() << QStringLiteral("Refused connection from origin: %1").arg(authenticator->origin());
}

void HsServer::onNewConnection()
{
    auto* server = qobject_cast<QWebSocketServer*>(sender());
    if (!server)
        return;
    QWebSocket* socket = server->nextPendingConnection();
    if (!socket)
        return;
    // Qt hands the socket out without a parent; it belongs to the server's object tree.
    socket->setParent(server);
    qDebug() << QStringLiteral("New socket connected with address: %1:%2")
                    .arg(socket->peerAddress().toString())
                    .arg(socket->peerPort());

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
}

void HsServer::processTextMessage(const QString& message, QWebSocket* socket)
{
    qDebug() << message;

    QString payload;
    if (message == HsConstants::extensionHello) {
        registerExtension(socket);
    } else if (message == HsConstants::clientHello) {
        subscribeClient(socket);
    } else if (HsProtocol::splitCommand(message, HsConstants::blockPrefix, &payload)) {
        config->setUnblockTime(HsProtocol::toNumber64(payload));
    } else if (HsProtocol::splitCommand(message, HsConstants::switchModePrefix, &payload)) {
        config->setAppMode(HsProtocol::toNumber(payload));
        if (config->appMode() == HsAppModeClass::Schedule)
            checkTime();
    } else if (HsProtocol::splitCommand(message, HsConstants::blockListPrefix, &payload)) {
        config->setBlockList(payload);
    } else if (HsProtocol::splitCommand(message, HsConstants::intervalsPrefix, &payload)) {
        config->setIntervals(payload);
    }
}

void HsServer::registerExtension(QWebSocket* socket)
{
    socket->sendTextMessage(blockStateText());
    extensionSockets.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] {
        extensionSockets.removeAll(socket);
        emitExtensionCount();
    });
    emitExtensionCount();
}

void HsServer::subscribeClient(QWebSocket* socket)
{
    socket->sendTextMessage(config->toJson());
    socket->sendTextMessage(HsProtocol::extensionCountMessage(extensionCount()));
    connect(config, &HsConfigHandler::unblockTimeChanged, socket, &QWebSocket::sendTextMessage);
    connect(this, &HsServer::extensionCountChanged, socket, &QWebSocket::sendTextMessage);
}

void HsServer::emitExtensionCount()
{
    emit extensionCountChanged(HsProtocol::extensionCountMessage(extensionCount()));
}

QString HsServer::blockStateText() const
{
    return HsProtocol::blockStateText(config->unblockTime(), config->blockList());
}

void HsServer::broadcastBlockState()
{
    const QString state = blockStateText();
    for (QWebSocket* socket : std::as_const(extensionSockets))
        socket->sendTextMessage(state);
}

void HsServer::checkTime()
{
    const HsClock& clock = HsClock::current();
    const qint64 now = clock.utcSecs();
    const QTimeZone zone = clock.timeZone();
    bool clockChanged = false;

    const qint64 delta = now - lastCheckTime;
    if (qAbs(delta) > 60) {
        qDebug() << QStringLiteral("System time was changed: %1 seconds").arg(delta);
        // A running timed block keeps the time it had left before the jump.
        if (config->unblockTime() != 0 && config->appMode() != HsAppModeClass::Schedule) {
            qint64 moved = 0;
            // An end time sent near the limit of the type stays there instead of wrapping round.
            if (qAddOverflow(config->unblockTime(), delta, &moved))
                moved = delta > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
            config->setUnblockTime(moved);
        }
        clockChanged = true;
    }
    lastCheckTime = now;

    if (zone != lastTimeZone) {
        qDebug() << "System time zone was changed: from" << lastTimeZone << "to" << zone;
        clockChanged = true;
    }
    lastTimeZone = zone;

    // With nothing to block, nothing expires and the schedule is not looked at.
    const QJsonValue sites = config->blockList().value(QLatin1String("sites"));
    if (!sites.isArray() || sites.toArray().isEmpty())
        return;

    if (config->unblockTime() <= now)
        config->setUnblockTime(0);

    if ((config->unblockTime() == 0 || clockChanged) && config->appMode() == HsAppModeClass::Schedule) {
        const QDateTime local = clock.localDateTime();
        const int seconds = HsClock::secsOfDay(local);
        const QString day = QString::number(local.date().dayOfWeek());
        qint64 unblockTime = 0;
        for (const HsInterval* interval : config->intervals()) {
            if (interval->days().contains(day) && interval->start() < seconds && interval->end() > seconds) {
                unblockTime = now + (interval->end() - seconds);
                break;
            }
        }
        config->setUnblockTime(unblockTime);
    }
}
