// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsclientmanager.h"

#include "hsappmodeclass.h"
#include "hsclock.h"
#include "hsproperty.h"
#include "hsprotocol.h"
#include "hsschedule.h"

#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>

#include <utility>

QUrl HsClientManager::defaultServerUrl()
{
    return HsProtocol::serverUrl();
}

HsClientManager::HsClientManager(QObject* parent, const QUrl& serverUrl)
    : QObject(parent)
    , m_intervalModel(new QQmlObjectListModel<HsInterval>(this))
    , m_clockTimer(new QTimer(this))
    , m_reconnectTimer(new QTimer(this))
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, this))
    , m_serverUrl(serverUrl)
{
    m_clockTimer->setObjectName(QStringLiteral("clockTimer"));
    m_reconnectTimer->setObjectName(QStringLiteral("reconnectTimer"));
    // Each message in one frame: Qt cuts longer ones by bytes, inside a character as often as
    // not, and Qt's own reader (the server's among them) refuses such a fragment.
    m_socket->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
    // Anything larger is refused as it arrives, before it is held; the socket buffers no more
    // than one such frame, and a server that writes faster waits for the link to read.
    m_socket->setMaxAllowedIncomingFrameSize(maxIncomingBytes);
    m_socket->setMaxAllowedIncomingMessageSize(maxIncomingBytes);
    m_socket->setReadBufferSize(maxIncomingBytes + 64 * 1024);

    connect(m_socket, &QWebSocket::connected, this, &HsClientManager::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &HsClientManager::onDisconnected);
    // Qt refuses a message past the limit by closing; a closing socket then waits until all it
    // holds is written, which takes for ever when the server reads nothing.
    connect(m_socket, &QWebSocket::aboutToClose, this, &HsClientManager::onAboutToClose);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &HsClientManager::onTextMessage);
    // Every data frame counts towards a flood, before its message is handled; only text
    // messages are read.
    connect(m_socket, &QWebSocket::textFrameReceived, this, [this](const QString& frame) { takeIn(frame.size()); });
    connect(
        m_socket, &QWebSocket::binaryFrameReceived, this, [this](const QByteArray& frame) { takeIn(frame.size()); });
    connect(this, &HsClientManager::appModeChanged, this, &HsClientManager::sendAppMode);
    connect(this, &HsClientManager::blockListChanged, this, &HsClientManager::sendBlockList);
    connect(this, &HsClientManager::blockListChanged, this, &HsClientManager::updateHasSites);
    connect(this, &HsClientManager::unblockTimeChanged, this, &HsClientManager::updateTodayList);
    connect(m_clockTimer, &QTimer::timeout, this, &HsClientManager::onClockTick);
    connect(m_reconnectTimer, &QTimer::timeout, this, &HsClientManager::onReconnectTick);

    // Qt answers every ping with a pong of its own, and tells of neither: whether they pile up
    // unread is looked at whenever the event loop wakes.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            checkUnsent();
    });

    m_clockTimer->setInterval(1000);
    m_reconnectTimer->setInterval(1000);
    m_clockTimer->start();

    // Opened once its notifications are connected: the outcome arrives as connected or disconnected.
    m_socket->open(m_serverUrl);
}

// --- Properties ------------------------------------------------------------------------------

bool HsClientManager::set_appMode(int appMode)
{
    return HsProperty::set(this, m_appMode, appMode, &HsClientManager::appModeChanged);
}

bool HsClientManager::set_unblockTime(qint64 unblockTime)
{
    return HsProperty::set(this, m_unblockTime, unblockTime, &HsClientManager::unblockTimeChanged);
}

bool HsClientManager::set_blockList(const QJsonValue& blockList)
{
    return HsProperty::set(this, m_blockList, blockList, &HsClientManager::blockListChanged);
}

void HsClientManager::updateHasSites()
{
    HsProperty::set(this, m_hasSites, HsProtocol::hasSites(m_blockList.toObject()), &HsClientManager::hasSitesChanged);
}

bool HsClientManager::set_connected(bool connected)
{
    return HsProperty::set(this, m_connected, connected, &HsClientManager::connectedChanged);
}

bool HsClientManager::set_todayList(const QStringList& todayList)
{
    return HsProperty::set(this, m_todayList, todayList, &HsClientManager::todayListChanged);
}

bool HsClientManager::set_daysToNextBlock(int daysToNextBlock)
{
    return HsProperty::set(this, m_daysToNextBlock, daysToNextBlock, &HsClientManager::daysToNextBlockChanged);
}

bool HsClientManager::set_hasActiveInterval(bool hasActiveInterval)
{
    return HsProperty::set(this, m_hasActiveInterval, hasActiveInterval, &HsClientManager::hasActiveIntervalChanged);
}

bool HsClientManager::set_extensionCount(int extensionCount)
{
    return HsProperty::set(this, m_extensionCount, extensionCount, &HsClientManager::extensionCountChanged);
}

bool HsClientManager::set_extensionBrowsers(const QVariantMap& extensionBrowsers)
{
    return HsProperty::set(this, m_extensionBrowsers, extensionBrowsers, &HsClientManager::extensionBrowsersChanged);
}

// --- Connection ------------------------------------------------------------------------------

void HsClientManager::onConnected()
{
    m_closing = false;
    m_floodWindow.start();
    m_windowCharacters = 0;
    m_windowFrames = 0;
    set_connected(true);
    send(HsProtocol::clientHello);
}

void HsClientManager::onAboutToClose()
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

void HsClientManager::onDisconnected()
{
    set_connected(false);
    // A server started anew says nothing of browsers until an extension connects to it.
    set_extensionBrowsers({});
    m_reconnectTimer->start();
}

void HsClientManager::onReconnectTick()
{
    // An attempt still in progress is left to finish.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    // Stopped before opening: a failed attempt restarts the timer from the disconnection.
    m_reconnectTimer->stop();
    m_socket->open(m_serverUrl);
}

bool HsClientManager::takeIn(qint64 characters)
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

bool HsClientManager::checkUnsent()
{
    // Pongs and echoes pile up here while the server reads none of them.
    if (m_socket->bytesToWrite() <= maxUnsentBytes)
        return true;
    dropLink(QStringLiteral("%1 bytes of ours left unread").arg(m_socket->bytesToWrite()));
    return false;
}

void HsClientManager::dropLink(const QString& reason)
{
    qDebug() << QStringLiteral("The server floods the link (%1); the link is opened again").arg(reason);
    // Aborted, not closed: a close would wait for a server that is not listening.
    m_socket->abort();
}

void HsClientManager::onTextMessage(const QString& message)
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
    if (state.intervalList) {
        m_intervalModel->clear();
        for (const QJsonValue& row : std::as_const(*state.intervalList))
            m_intervalModel->append(new HsInterval(row, nullptr));
        updateTodayList();
    }
    if (state.blockList)
        set_blockList(QJsonValue(*state.blockList));
}

// --- Sending ---------------------------------------------------------------------------------
// Written whether or not the socket is open; while it is closed the text is dropped.

void HsClientManager::send(const QString& text)
{
    m_socket->sendTextMessage(text);
    checkUnsent();
}

void HsClientManager::sendAppMode()
{
    send(HsProtocol::switchModeCommand(m_appMode));
}

void HsClientManager::sendBlock(qlonglong time)
{
    send(HsProtocol::blockCommand(time));
}

void HsClientManager::sendIntervals()
{
    // The server pushes nothing back for the schedule, so today's list is brought up to date here.
    updateTodayList();
    QJsonArray rows;
    for (const HsInterval* interval : *m_intervalModel)
        rows.append(interval->toJson());
    send(HsProtocol::intervalsCommand(rows));
}

void HsClientManager::sendBlockList()
{
    send(HsProtocol::blockListCommand(m_blockList.toObject()));
}

void HsClientManager::sendHistorySettings(int keptDays, bool recordAttempts)
{
    send(HsProtocol::historySettingsCommand(keptDays, recordAttempts));
}

void HsClientManager::sendClearHistory()
{
    send(HsProtocol::clearHistory);
}

// --- Schedule editing ------------------------------------------------------------------------

bool HsClientManager::checkImmediatelyBlock()
{
    return m_appMode == HsAppModeClass::Schedule
        && HsSchedule::coversMinute(m_intervalModel->toList(), HsClock::current().localDateTime());
}

int HsClientManager::scheduleBlockEnd() const
{
    if (m_unblockTime != 0 || !m_hasSites)
        return -1;
    const HsInterval* running
        = HsSchedule::runningInterval(m_intervalModel->toList(), HsClock::current().localDateTime());
    return running ? running->end() : -1;
}

void HsClientManager::addEmptyInterval()
{
    m_intervalModel->append(new HsInterval);
}

QList<int> HsClientManager::checkIntervals()
{
    return HsSchedule::firstConflict(m_intervalModel->toList());
}

void HsClientManager::mergeIntervals(bool mergeAll)
{
    // With weekday digits each merge removes at least one day character from the rows, so this
    // ends. Days holding pattern characters such as "^" or a backslash (a hand-edited rules file) can
    // defeat the character-set removal; the loop then stops instead of hanging the GUI.
    for (;;) {
        HsSchedule::Merge merge = HsSchedule::firstMerge(m_intervalModel->toList());
        if (merge.isEmpty())
            return;
        const qsizetype before = HsSchedule::dayCharacters(m_intervalModel->toList());
        // Through the model, so that the scenes see removals and insertions; the rows taken
        // out go at once.
        delete m_intervalModel->take(merge.higher);
        delete m_intervalModel->take(merge.lower);
        for (HsSchedule::Merge::Insertion& insertion : merge.insertions)
            m_intervalModel->insert(insertion.row, insertion.interval.release());
        if (!mergeAll || HsSchedule::dayCharacters(m_intervalModel->toList()) >= before)
            return;
    }
}

void HsClientManager::mergeIntervals()
{
    mergeIntervals(false);
}

// --- Today's list ----------------------------------------------------------------------------

void HsClientManager::updateTodayList()
{
    // Each value passes through its reset, so that the scenes hear of every run.
    set_hasActiveInterval(false);
    const HsSchedule::Today today = HsSchedule::today(m_intervalModel->toList(), HsClock::current().localDateTime());
    set_hasActiveInterval(today.active);
    set_todayList(today.later);
    set_daysToNextBlock(0);
    set_daysToNextBlock(today.daysToNextBlock);
}

void HsClientManager::onClockTick()
{
    const HsClockWatch::Change change = m_clockWatch.check();
    if (change.jumped)
        updateTodayList();
    if (change.zoneChanged)
        updateTodayList();
}
