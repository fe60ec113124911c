// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

class QWebSocket;

// hushwellctl's link to hushwell-server: a local program's client connection, as the GUI's.
// Calls wait for their answer in a local event loop, which suits a program that does one thing
// and ends; the mirror keeps up with what the server pushes meanwhile.
class HsCtlLink : public QObject {
    Q_OBJECT

public:
    static constexpr int timeoutMs = 5000;
    // "ws://localhost:40000"
    static QUrl defaultServerUrl();

    explicit HsCtlLink(const QUrl& serverUrl = defaultServerUrl(), QObject* parent = nullptr);

    // Connects, says the client hello and waits for every text of the answer; false when no
    // server answered.
    bool open();
    bool isOpen() const;
    // Sends a command and waits until the server has handled it; the state that follows is
    // read afresh. False when the link broke.
    bool command(const QString& text);
    bool commands(const QStringList& texts);

    int appMode() const { return m_appMode; }
    qint64 unblockTime() const { return m_unblockTime; }
    QJsonObject blockList() const { return m_blockList; }
    QStringList sites() const;
    bool isWhiteList() const;
    int extensionCount() const { return m_extensionCount; }
    QMap<QString, int> extensionBrowsers() const { return m_extensionBrowsers; }

signals:
    void unblockTimeChanged(qint64 unblockTime);
    void closed();

private:
    void onTextMessage(const QString& message);
    // Pings and waits for the pong, which the server sends only after it has answered every text
    // sent before it.
    bool sync();
    bool hello();

    QWebSocket* m_socket = nullptr;
    QUrl m_serverUrl;
    int m_appMode = 0;
    qint64 m_unblockTime = 0;
    QJsonObject m_blockList;
    int m_extensionCount = 0;
    QMap<QString, int> m_extensionBrowsers;
};
