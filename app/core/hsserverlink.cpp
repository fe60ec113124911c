// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsserverlink.h"

#include "hsproperty.h"
#include "hsprotocol.h"

#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>

#include <utility>

QUrl HsServerLink::defaultServerUrl()
{
    return HsProtocol::serverUrl();
}

HsServerLink::HsServerLink(QObject* parent, const QUrl& serverUrl)
    : QObject(parent)
    , m_reconnectTimer(new QTimer(this))
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, this))
    , m_serverUrl(serverUrl)
{
    m_reconnectTimer->setObjectName(QStringLiteral("reconnectTimer"));
    // Each message in one frame: Qt cuts longer ones by bytes, inside a character as often as
    // not, and Qt's own reader (the server's among them) refuses such a fragment.
    m_socket->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
    // Anything larger is refused as it arrives, before it is held; the socket buffers no more
    // than one such frame, and a server that writes faster waits for the link to read.
    m_socket->setMaxAllowedIncomingFrameSize(maxIncomingBytes);
    m_socket->setMaxAllowedIncomingMessageSize(maxIncomingBytes);
    m_socket->setReadBufferSize(maxIncomingBytes + 64 * 1024);

    connect(m_socket, &QWebSocket::connected, this, &HsServerLink::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &HsServerLink::onDisconnected);
    // Qt refuses a message past the limit by closing; a closing socket then waits until all it
    // holds is written, which takes for ever when the server reads nothing.
    connect(m_socket, &QWebSocket::aboutToClose, this, &HsServerLink::onAboutToClose);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &HsServerLink::onTextMessage);
    // Every data frame counts towards a flood, before its message is handled; only text
    // messages are read.
    connect(m_socket, &QWebSocket::textFrameReceived, this, [this](const QString& frame) { takeIn(frame.size()); });
    connect(
        m_socket, &QWebSocket::binaryFrameReceived, this, [this](const QByteArray& frame) { takeIn(frame.size()); });
    connect(this, &HsServerLink::appModeChanged, this, &HsServerLink::sendAppMode);
    connect(this, &HsServerLink::blockListChanged, this, &HsServerLink::sendBlockList);
    connect(this, &HsServerLink::blockListChanged, this, &HsServerLink::updateHasSites);
    connect(m_reconnectTimer, &QTimer::timeout, this, &HsServerLink::onReconnectTick);

    // Qt answers every ping with a pong of its own, and tells of neither: whether they pile up
    // unread is looked at whenever the event loop wakes.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            checkUnsent();
    });

    m_reconnectTimer->setInterval(1000);
    // Opened once its notifications are connected: the outcome arrives as connected or disconnected.
    m_socket->open(m_serverUrl);
}

// --- Properties ------------------------------------------------------------------------------

bool HsServerLink::set_appMode(int appMode)
{
    return HsProperty::set(this, m_appMode, appMode, &HsServerLink::appModeChanged);
}

bool HsServerLink::set_unblockTime(qint64 unblockTime)
{
    return HsProperty::set(this, m_unblockTime, unblockTime, &HsServerLink::unblockTimeChanged);
}

bool HsServerLink::set_blockList(const QJsonValue& blockList)
{
    return HsProperty::set(this, m_blockList, blockList, &HsServerLink::blockListChanged);
}

void HsServerLink::updateHasSites()
{
    HsProperty::set(this, m_hasSites, HsProtocol::hasSites(m_blockList.toObject()), &HsServerLink::hasSitesChanged);
}

bool HsServerLink::set_connected(bool connected)
{
    return HsProperty::set(this, m_connected, connected, &HsServerLink::connectedChanged);
}

bool HsServerLink::set_extensionCount(int extensionCount)
{
    return HsProperty::set(this, m_extensionCount, extensionCount, &HsServerLink::extensionCountChanged);
}

bool HsServerLink::set_extensionBrowsers(const QVariantMap& extensionBrowsers)
{
    return HsProperty::set(this, m_extensionBrowsers, extensionBrowsers, &HsServerLink::extensionBrowsersChanged);
}

// --- Connection ------------------------------------------------------------------------------

void HsServerLink::onConnected()
{
    m_closing = false;
    m_floodWindow.start();
    m_windowCharacters = 0;
    m_windowFrames = 0;
    set_connected(true);
    send(HsProtocol::clientHello);
}

void HsServerLink::onAboutToClose()
{
    // Said twice by Qt for one close.
    if (std::exchange(m_closing, true))
        return;
    if (m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
        qDebug() << QStringLiteral("The server sent a message of more than %1 bytes; the link is opened again")
                        .arg(maxIncomingBytes);
    QMetaObject::invokeMethod(
        this, [this] { m_socket->abort(); }, Qt::QueuedConnection);
}

void HsServerLink::onDisconnected()
{
    set_connected(false);
    // A server started anew says nothing of browsers until an extension connects to it.
    set_extensionBrowsers({});
    m_reconnectTimer->start();
}

void HsServerLink::onReconnectTick()
{
    // An attempt still in progress is left to finish.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    // Stopped before opening: a failed attempt restarts the timer from the disconnection.
    m_reconnectTimer->stop();
    m_socket->open(m_serverUrl);
}

bool HsServerLink::takeIn(qint64 characters)
{
    // What the same read brings after the link was dropped is let go.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (m_floodWindow.elapsed() > floodWindowMs) {
        m_floodWindow.start();
        m_windowCharacters = 0;
        m_windowFrames = 0;
    }
    m_windowCharacters += characters;
    ++m_windowFrames;
    if (m_windowCharacters > floodWindowCharacters || m_windowFrames > floodWindowFrames) {
        dropLink(QStringLiteral("%1 frames, %2 characters in %3 ms")
                     .arg(m_windowFrames)
                     .arg(m_windowCharacters)
                     .arg(m_floodWindow.elapsed()));
        return false;
    }
    return checkUnsent();
}

bool HsServerLink::checkUnsent()
{
    // Pongs and echoes pile up here while the server reads none of them.
    if (m_socket->bytesToWrite() <= maxUnsentBytes)
        return true;
    dropLink(QStringLiteral("%1 bytes of ours left unread").arg(m_socket->bytesToWrite()));
    return false;
}

void HsServerLink::dropLink(const QString& reason)
{
    qDebug() << QStringLiteral("The server floods the link (%1); the link is opened again").arg(reason);
    // Aborted, not closed: a close would wait for a server that is not listening.
    m_socket->abort();
}

void HsServerLink::onTextMessage(const QString& message)
{
    // A message whose last frame flooded the link, or one the same read brought after that.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    QStringView payload;
    if (HsProtocol::splitCommand(message, HsProtocol::extensionCountPrefix, &payload)) {
        set_extensionCount(HsProtocol::toNumber(payload));
        return;
    }
    if (message == HsProtocol::historyCleared) {
        emit historyCleared();
        return;
    }
    if (HsProtocol::splitCommand(message, HsProtocol::extensionBrowsersPrefix, &payload)) {
        QVariantMap browsers;
        const QMap<QString, int> read = HsProtocol::readExtensionBrowsers(payload);
        for (auto it = read.begin(); it != read.end(); ++it)
            browsers.insert(it.key(), it.value());
        set_extensionBrowsers(browsers);
        return;
    }

    // Applied in this order; a mode change is echoed before the other keys are looked at.
    const HsProtocol::StateReading state = HsProtocol::readState(message);
    if (state.appMode)
        set_appMode(*state.appMode);
    if (state.unblockTime)
        set_unblockTime(*state.unblockTime);
    if (state.intervalList)
        emit intervalsReceived(*state.intervalList);
    if (state.blockList)
        set_blockList(QJsonValue(*state.blockList));
}

// --- Sending ---------------------------------------------------------------------------------
// Written whether or not the socket is open; while it is closed the text is dropped.

void HsServerLink::send(const QString& text)
{
    m_socket->sendTextMessage(text);
    checkUnsent();
}

void HsServerLink::sendAppMode()
{
    send(HsProtocol::switchModeCommand(m_appMode));
}

void HsServerLink::sendBlock(qlonglong time)
{
    send(HsProtocol::blockCommand(time));
}

void HsServerLink::sendIntervals(const QJsonArray& rows)
{
    send(HsProtocol::intervalsCommand(rows));
}

void HsServerLink::sendBlockList()
{
    send(HsProtocol::blockListCommand(m_blockList.toObject()));
}

void HsServerLink::sendHistorySettings(int keptDays, bool recordAttempts)
{
    send(HsProtocol::historySettingsCommand(keptDays, recordAttempts));
}

void HsServerLink::sendClearHistory()
{
    send(HsProtocol::clearHistory);
}
