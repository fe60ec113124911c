// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsctllink.h"

#include "hsprotocol.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QTimer>
#include <QWebSocket>

namespace {
// Runs the event loop until `done` says so, the socket closes or the time is up; whether `done` did.
template <typename Done> bool waitFor(QWebSocket* socket, int timeoutMs, Done done)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(socket, &QWebSocket::connected, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(socket, &QWebSocket::pong, &loop, [&] {
        if (done())
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return done();
}
} // namespace

QUrl HsCtlLink::defaultServerUrl()
{
    return HsProtocol::serverUrl();
}

HsCtlLink::HsCtlLink(const QUrl& serverUrl, QObject* parent)
    : QObject(parent)
    // No origin: the server lets a local program of the user steer it, as it lets the GUI.
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, this))
    , m_serverUrl(serverUrl)
{
    // Each message in one frame, as the GUI sends them: the server refuses a fragment cut inside
    // a character.
    m_socket->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
    connect(m_socket, &QWebSocket::textMessageReceived, this, &HsCtlLink::onTextMessage);
    connect(m_socket, &QWebSocket::disconnected, this, &HsCtlLink::closed);
}

bool HsCtlLink::open()
{
    m_socket->open(m_serverUrl);
    if (!waitFor(m_socket, timeoutMs, [this] { return isOpen(); }))
        return false;
    return hello();
}

bool HsCtlLink::isOpen() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool HsCtlLink::hello()
{
    // The browsers' message comes only while some are connected: the count alone tells nothing
    // about it, the pong behind the answer does.
    m_extensionBrowsers.clear();
    m_socket->sendTextMessage(HsProtocol::clientHello);
    return sync();
}

bool HsCtlLink::sync()
{
    bool ponged = false;
    const QMetaObject::Connection pong = connect(m_socket, &QWebSocket::pong, this, [&ponged] { ponged = true; });
    m_socket->ping();
    const bool answered = waitFor(m_socket, timeoutMs, [&] { return ponged; });
    disconnect(pong);
    return answered && isOpen();
}

bool HsCtlLink::command(const QString& text)
{
    return commands({ text });
}

bool HsCtlLink::commands(const QStringList& texts)
{
    if (!isOpen())
        return false;
    for (const QString& text : texts)
        m_socket->sendTextMessage(text);
    // A second hello after the commands: the server pushes neither the mode nor the list back to
    // the program that set them, and its answer shows what the commands left.
    return hello();
}

QStringList HsCtlLink::sites() const
{
    QStringList sites;
    for (const QJsonValue& site : m_blockList.value(HsProtocol::sitesKey).toArray())
        sites.append(site.toString());
    return sites;
}

bool HsCtlLink::isWhiteList() const
{
    return m_blockList.value(QLatin1String("isWhite")).toBool();
}

void HsCtlLink::onTextMessage(const QString& message)
{
    QStringView payload;
    if (HsProtocol::splitCommand(message, HsProtocol::extensionCountPrefix, &payload)) {
        m_extensionCount = HsProtocol::toNumber(payload);
        return;
    }
    if (HsProtocol::splitCommand(message, HsProtocol::extensionBrowsersPrefix, &payload)) {
        m_extensionBrowsers = HsProtocol::readExtensionBrowsers(payload);
        return;
    }
    const HsProtocol::StateReading state = HsProtocol::readState(message);
    if (state.appMode)
        m_appMode = *state.appMode;
    if (state.blockList)
        m_blockList = *state.blockList;
    if (state.unblockTime && *state.unblockTime != m_unblockTime) {
        m_unblockTime = *state.unblockTime;
        emit unblockTimeChanged(m_unblockTime);
    }
}
