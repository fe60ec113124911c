// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "wspeer.h"

#include "eventwait.h"

#include <QSignalSpy>
#include <QUrl>

WsPeer::WsPeer(const QString& origin, QObject* parent)
    : QObject(parent)
    , m_socket(origin, QWebSocketProtocol::VersionLatest)
{
    // Connected before any open(), so a text the server sends right after the handshake is
    // recorded too.
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) { m_texts << text; });
}

bool WsPeer::open(const QString& url, int timeoutMs)
{
    return open(QNetworkRequest(QUrl(url)), timeoutMs);
}

bool WsPeer::open(const QNetworkRequest& request, int timeoutMs)
{
    QSignalSpy connected(&m_socket, &QWebSocket::connected);
    QSignalSpy disconnected(&m_socket, &QWebSocket::disconnected);
    m_socket.open(request);
    // Either signal ends the wait, so a disconnect during the handshake returns false without
    // using up the timeout.
    waitUntil([&] { return !connected.isEmpty() || !disconnected.isEmpty(); }, timeoutMs);
    return !connected.isEmpty();
}

void WsPeer::close()
{
    // An unconnected socket would emit no disconnected signal, and the wait below would run its
    // full two seconds.
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        return;
    QSignalSpy disconnected(&m_socket, &QWebSocket::disconnected);
    m_socket.close();
    // The signal may already have come during close(), and wait() counts only new emissions.
    if (disconnected.isEmpty())
        disconnected.wait(2000);
}

bool WsPeer::waitForTexts(int count, int timeoutMs)
{
    // Counts the texts still held, so after takeTexts() the count starts from zero again.
    return waitUntil([this, count] { return m_texts.size() >= count; }, timeoutMs);
}

bool WsPeer::receivesNothingWithin(int ms)
{
    const qsizetype before = m_texts.size();
    runEventsFor(ms);
    return m_texts.size() == before;
}

QStringList WsPeer::takeTexts()
{
    QStringList texts;
    // The swap leaves m_texts empty, ready for the next texts.
    texts.swap(m_texts);
    return texts;
}

bool WsPeer::sync(int timeoutMs)
{
    QSignalSpy pong(&m_socket, &QWebSocket::pong);
    m_socket.ping();
    return waitUntil([&pong] { return !pong.isEmpty(); }, timeoutMs);
}

bool WsPeer::receivesNothingMore(int timeoutMs)
{
    // Texts recorded before this call do not count, only those that arrive up to the pong.
    const qsizetype before = m_texts.size();
    return sync(timeoutMs) && m_texts.size() == before;
}
