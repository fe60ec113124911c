// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsprotocol.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

class QTimer;
class QWebSocket;

// The GUI's link to hushwell-server and its mirror of the server's rules. Keeps one WebSocket
// open for the life of the GUI (reopening it once a second while it is down) and echoes received
// mode and block-list changes back. The schedule's rows are the schedule editor's
// (HsScheduleEditor): the link hands on those it receives and sends those it is given.
class HsServerLink : public QObject {
    Q_OBJECT
    Q_PROPERTY(int appMode READ appMode WRITE set_appMode NOTIFY appModeChanged)
    // 64-bit: end times after January 2038 must not read as "no block".
    Q_PROPERTY(qint64 unblockTime READ unblockTime WRITE set_unblockTime NOTIFY unblockTimeChanged)
    Q_PROPERTY(QJsonValue blockList READ blockList WRITE set_blockList NOTIFY blockListChanged)
    // The block list names at least one site; the screens ask this without copying the list.
    Q_PROPERTY(bool hasSites READ hasSites NOTIFY hasSitesChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(int extensionCount READ extensionCount NOTIFY extensionCountChanged)
    // The browsers the connected extensions run in, each with its number of extensions, as the
    // server tells them ("firefox", "chrome", ...); empty while the server is not connected.
    Q_PROPERTY(QVariantMap extensionBrowsers READ extensionBrowsers NOTIFY extensionBrowsersChanged)

public:
    // The most the link takes in one message or frame: the largest state the server makes (a
    // block list at the limit of its rules file, a full schedule and the keys around them).
    static constexpr qint64 maxIncomingBytes = HsProtocol::maxStateBytes + 1024 * 1024;
    // A server that sends more than this within one window, or leaves more than maxUnsentBytes
    // of the link's own texts unread, floods the GUI: the link is dropped and opened again a
    // second later. A real server sends one state per hello and small messages after it.
    static constexpr int floodWindowMs = 10000;
    static constexpr qint64 floodWindowCharacters = 2 * maxIncomingBytes;
    static constexpr int floodWindowFrames = 10000;
    static constexpr qint64 maxUnsentBytes = 2 * maxIncomingBytes;
    // "ws://localhost:40000"
    static QUrl defaultServerUrl();

    // `serverUrl` lets tests talk to a server of their own.
    explicit HsServerLink(QObject* parent = nullptr, const QUrl& serverUrl = defaultServerUrl());

    int appMode() const { return m_appMode; }
    qint64 unblockTime() const { return m_unblockTime; }
    QJsonValue blockList() const { return m_blockList; }
    bool hasSites() const { return m_hasSites; }
    bool connected() const { return m_connected; }
    int extensionCount() const { return m_extensionCount; }
    QVariantMap extensionBrowsers() const { return m_extensionBrowsers; }

public slots:
    bool set_appMode(int appMode);
    bool set_unblockTime(qint64 unblockTime);
    bool set_blockList(const QJsonValue& blockList);

    void sendAppMode();
    // `time` in UTC epoch seconds; 0 ends the running block.
    void sendBlock(qlonglong time);
    // The schedule's rows, as HsInterval::toJson writes them.
    void sendIntervals(const QJsonArray& rows);
    void sendBlockList();
    // The history's settings (how many days it keeps, whether blocked attempts are recorded),
    // which the server keeps for the times the GUI is not running, and its clearing.
    void sendHistorySettings(int keptDays, bool recordAttempts);
    void sendClearHistory();

signals:
    void appModeChanged(int appMode);
    void unblockTimeChanged(qint64 unblockTime);
    void blockListChanged(QJsonValue blockList);
    void hasSitesChanged(bool hasSites);
    void connectedChanged(bool connected);
    void extensionCountChanged(int extensionCount);
    void extensionBrowsersChanged(QVariantMap extensionBrowsers);
    // The server's schedule rows, each as HsInterval reads them; said after the mode and the
    // end time of the same state and before its block list.
    void intervalsReceived(const QJsonArray& rows);
    // The server has emptied the history.
    void historyCleared();

private:
    void onConnected();
    void onAboutToClose();
    void onDisconnected();
    void onTextMessage(const QString& message);
    void onReconnectTick();
    // Counts a frame that arrived; false, with the link dropped, once the server floods.
    bool takeIn(qint64 characters);
    bool checkUnsent();
    void dropLink(const QString& reason);
    void send(const QString& text);

    void updateHasSites();
    bool set_connected(bool connected);
    bool set_extensionCount(int extensionCount);
    bool set_extensionBrowsers(const QVariantMap& extensionBrowsers);

    int m_appMode = 0;
    qint64 m_unblockTime = 0;
    QJsonValue m_blockList;
    bool m_hasSites = false;
    bool m_connected = false;
    int m_extensionCount = 0;
    QVariantMap m_extensionBrowsers;
    QTimer* m_reconnectTimer = nullptr;
    QWebSocket* m_socket = nullptr;
    QUrl m_serverUrl;
    // The socket is closing: it goes at once rather than waiting to write what it holds.
    bool m_closing = false;
    // What arrived in the flood window that began at m_floodWindow's start.
    QElapsedTimer m_floodWindow;
    qint64 m_windowCharacters = 0;
    int m_windowFrames = 0;
};
