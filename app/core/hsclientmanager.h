// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsclockwatch.h"
#include "hsinterval.h"
#include "hsprotocol.h"
#include "qqmlobjectlistmodel.h"

#include <QElapsedTimer>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

class QTimer;
class QWebSocket;

// The GUI's link to hushwell-server and its mirror of the server's rules. Keeps one WebSocket
// open for the life of the GUI (reopening it once a second while it is down), echoes received
// mode and block-list changes back, and holds the schedule rows with their editing rules and
// today's list.
class HsClientManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int appMode READ appMode WRITE set_appMode NOTIFY appModeChanged)
    // 64-bit: end times after January 2038 must not read as "no block".
    Q_PROPERTY(qint64 unblockTime READ unblockTime WRITE set_unblockTime NOTIFY unblockTimeChanged)
    Q_PROPERTY(QJsonValue blockList READ blockList WRITE set_blockList NOTIFY blockListChanged)
    // The block list names at least one site; the screens ask this without copying the list.
    Q_PROPERTY(bool hasSites READ hasSites NOTIFY hasSitesChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(QQmlObjectListModelBase* intervalModel READ intervalModel CONSTANT)
    Q_PROPERTY(QStringList todayList READ todayList NOTIFY todayListChanged)
    Q_PROPERTY(int daysToNextBlock READ daysToNextBlock NOTIFY daysToNextBlockChanged)
    Q_PROPERTY(bool hasActiveInterval READ hasActiveInterval NOTIFY hasActiveIntervalChanged)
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
    explicit HsClientManager(QObject* parent = nullptr, const QUrl& serverUrl = defaultServerUrl());

    int appMode() const { return m_appMode; }
    qint64 unblockTime() const { return m_unblockTime; }
    QJsonValue blockList() const { return m_blockList; }
    bool hasSites() const { return m_hasSites; }
    bool connected() const { return m_connected; }
    QQmlObjectListModelBase* intervalModel() const { return m_intervalModel; }
    QStringList todayList() const { return m_todayList; }
    int daysToNextBlock() const { return m_daysToNextBlock; }
    bool hasActiveInterval() const { return m_hasActiveInterval; }
    int extensionCount() const { return m_extensionCount; }
    QVariantMap extensionBrowsers() const { return m_extensionBrowsers; }

    // The schedule rows, typed, for C++ callers.
    QQmlObjectListModel<HsInterval>* intervals() const { return m_intervalModel; }

public slots:
    bool set_appMode(int appMode);
    bool set_unblockTime(qint64 unblockTime);
    bool set_blockList(const QJsonValue& blockList);

    void sendAppMode();
    // `time` in UTC epoch seconds; 0 ends the running block.
    void sendBlock(qlonglong time);
    void sendIntervals();
    void sendBlockList();
    // The history's settings (how many days it keeps, whether blocked attempts are recorded),
    // which the server keeps for the times the GUI is not running, and its clearing.
    void sendHistorySettings(int keptDays, bool recordAttempts);
    void sendClearHistory();

    // Would the edited schedule block at this minute (Schedule mode only).
    bool checkImmediatelyBlock();
    // The end (seconds after local midnight) of the block the server would start at once in
    // Schedule mode: that of the interval running now, while no block runs and the block list
    // names a site; -1 when it would start none.
    int scheduleBlockEnd() const;
    // Appends a 12:00-24:00 row without days, which conflicts with nothing.
    void addEmptyInterval();
    // Recomputes todayList, hasActiveInterval and daysToNextBlock from the rows and the clock.
    void updateTodayList();
    // The first conflicting pair of rows [n, i] with n < i, or empty.
    QList<int> checkIntervals();
    // Resolves the first conflict, or every conflict with `mergeAll`.
    void mergeIntervals(bool mergeAll);
    void mergeIntervals();

signals:
    void appModeChanged(int appMode);
    void unblockTimeChanged(qint64 unblockTime);
    void blockListChanged(QJsonValue blockList);
    void hasSitesChanged(bool hasSites);
    void connectedChanged(bool connected);
    void todayListChanged(QStringList todayList);
    void daysToNextBlockChanged(int daysToNextBlock);
    void hasActiveIntervalChanged(bool hasActiveInterval);
    void extensionCountChanged(int extensionCount);
    void extensionBrowsersChanged(QVariantMap extensionBrowsers);
    // The server has emptied the history.
    void historyCleared();

private:
    void onConnected();
    void onAboutToClose();
    void onDisconnected();
    void onTextMessage(const QString& message);
    void onClockTick();
    void onReconnectTick();
    // Counts a frame that arrived; false, with the link dropped, once the server floods.
    bool takeIn(qint64 characters);
    bool checkUnsent();
    void dropLink(const QString& reason);
    void send(const QString& text);

    void updateHasSites();
    bool set_connected(bool connected);
    bool set_todayList(const QStringList& todayList);
    bool set_daysToNextBlock(int daysToNextBlock);
    bool set_hasActiveInterval(bool hasActiveInterval);
    bool set_extensionCount(int extensionCount);
    bool set_extensionBrowsers(const QVariantMap& extensionBrowsers);

    int m_appMode = 0;
    qint64 m_unblockTime = 0;
    QJsonValue m_blockList;
    bool m_hasSites = false;
    bool m_connected = false;
    QQmlObjectListModel<HsInterval>* m_intervalModel = nullptr;
    QStringList m_todayList;
    int m_daysToNextBlock = -1;
    bool m_hasActiveInterval = false;
    int m_extensionCount = 0;
    QVariantMap m_extensionBrowsers;
    HsClockWatch m_clockWatch;
    QTimer* m_clockTimer = nullptr;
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
