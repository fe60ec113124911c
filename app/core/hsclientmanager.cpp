#include "hsclientmanager.h"

#include "hsappmodeclass.h"
#include "hsclock.h"
#include "hsconstants.h"
#include "hsproperty.h"
#include "hsprotocol.h"
#include "hsutils.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>

namespace {
bool sharesADay(const HsInterval* earlier, const HsInterval* later)
{
    const QString laterDays = later->days();
    for (const QChar day : earlier->days()) {
        if (laterDays.contains(day))
            return true;
    }
    return false;
}

// Both ends count: an interval ending at 10:00 meets one starting at 10:00.
bool conflict(const HsInterval* earlier, const HsInterval* later)
{
    return sharesADay(earlier, later) && earlier->start() <= later->end() && earlier->end() >= later->start();
}
} // namespace

QUrl HsClientManager::defaultServerUrl()
{
    return QUrl(QStringLiteral("ws://localhost:%1").arg(serverPort));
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

    // The outcome arrives as the socket's connected or disconnected notification.
    m_socket->open(m_serverUrl);

    connect(m_socket, &QWebSocket::connected, this, &HsClientManager::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &HsClientManager::onDisconnected);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &HsClientManager::onTextMessage);
    connect(this, &HsClientManager::appModeChanged, this, &HsClientManager::sendAppMode);
    connect(this, &HsClientManager::blockListChanged, this, &HsClientManager::sendBlockList);
    connect(this, &HsClientManager::blockListChanged, this, &HsClientManager::updateHasSites);
    connect(this, &HsClientManager::unblockTimeChanged, this, &HsClientManager::updateTodayList);
    connect(m_clockTimer, &QTimer::timeout, this, &HsClientManager::onClockTick);
    connect(m_reconnectTimer, &QTimer::timeout, this, &HsClientManager::onReconnectTick);

    m_clockTimer->setInterval(1000);
    m_reconnectTimer->setInterval(1000);
    m_clockTimer->start();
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
    const QJsonValue sites = m_blockList[QLatin1String("sites")];
    HsProperty::set(this, m_hasSites, sites.isArray() && !sites.toArray().isEmpty(), &HsClientManager::hasSitesChanged);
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
    set_connected(true);
    m_socket->sendTextMessage(HsConstants::clientHello);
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

void HsClientManager::onTextMessage(const QString& message)
{
    QStringView payload;
    if (HsProtocol::splitCommand(message, HsConstants::extensionCountPrefix, &payload)) {
        set_extensionCount(HsProtocol::toNumber(payload));
        return;
    }
    if (HsProtocol::splitCommand(message, HsConstants::extensionBrowsersPrefix, &payload)) {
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

void HsClientManager::sendAppMode()
{
    m_socket->sendTextMessage(HsProtocol::switchModeCommand(m_appMode));
}

void HsClientManager::sendBlock(qlonglong time)
{
    m_socket->sendTextMessage(HsProtocol::blockCommand(time));
}

void HsClientManager::sendIntervals()
{
    // The server pushes nothing back for the schedule, so today's list is brought up to date here.
    updateTodayList();
    QJsonArray rows;
    for (const HsInterval* interval : *m_intervalModel)
        rows.append(interval->toJson());
    m_socket->sendTextMessage(HsProtocol::intervalsCommand(rows));
}

void HsClientManager::sendBlockList()
{
    m_socket->sendTextMessage(HsProtocol::blockListCommand(m_blockList.toObject()));
}

// --- Schedule editing ------------------------------------------------------------------------

bool HsClientManager::checkImmediatelyBlock()
{
    if (m_appMode != HsAppModeClass::Schedule)
        return false;
    const HsClock& clock = HsClock::current();
    const QDateTime local = clock.localDateTime();
    const int minute = local.time().hour() * 60 + local.time().minute();
    const QString today = QString::number(local.date().dayOfWeek());
    for (const HsInterval* interval : *m_intervalModel) {
        if (interval->start() / 60 <= minute && minute <= interval->end() / 60 && interval->days().contains(today))
            return true;
    }
    return false;
}

void HsClientManager::addEmptyInterval()
{
    m_intervalModel->append(new HsInterval);
}

QList<int> HsClientManager::checkIntervals()
{
    const QList<HsInterval*>& rows = m_intervalModel->toList();
    for (int n = 0; n < rows.size(); ++n) {
        for (int i = n + 1; i < rows.size(); ++i) {
            if (conflict(rows.at(n), rows.at(i)))
                return { n, i };
        }
    }
    return {};
}

void HsClientManager::mergeIntervals(bool mergeAll)
{
    // With weekday digits each merge removes at least one day character from the rows, so this
    // ends. Days holding pattern characters such as "^" or a backslash (a hand-edited rules file) can
    // defeat the character-set removal; the loop then stops instead of hanging the GUI.
    for (;;) {
        const QList<int> pair = checkIntervals();
        if (pair.size() != 2)
            return;
        const qsizetype before = dayCharacters();
        mergeFirstConflict(pair.at(0), pair.at(1));
        if (!mergeAll || dayCharacters() >= before)
            return;
    }
}

qsizetype HsClientManager::dayCharacters() const
{
    qsizetype total = 0;
    for (const HsInterval* interval : *m_intervalModel)
        total += interval->days().size();
    return total;
}

void HsClientManager::mergeIntervals()
{
    mergeIntervals(false);
}

void HsClientManager::mergeFirstConflict(int n, int i)
{
    HsInterval* a = m_intervalModel->at(n);
    HsInterval* b = m_intervalModel->at(i);

    // F starts first; on equal starts the longer one; on a full tie row n.
    const bool aFirst = a->start() < b->start() || (a->start() == b->start() && a->end() >= b->end());
    const HsInterval* first = aFirst ? a : b;
    const HsInterval* second = aFirst ? b : a;

    HsInterval* firstCopy = first->clone();
    HsInterval* secondCopy = second->clone();
    auto* merged = new HsInterval(first->start(), second->end(), QString());

    if (first->end() >= second->end()) {
        // The second lies inside the first: it loses the shared days.
        secondCopy->set_days(HsUtils::charSetSubtract(second->days(), first->days()));
    } else {
        // Overlap: each keeps its own times on the days it does not share, and the merged row
        // spans both on the shared days.
        firstCopy->set_days(HsUtils::charSetSubtract(first->days(), second->days()));
        secondCopy->set_days(HsUtils::charSetSubtract(second->days(), first->days()));
        merged->set_days(HsUtils::charSetIntersect(first->days(), second->days()));
    }

    HsInterval* lowCopy = aFirst ? firstCopy : secondCopy;
    HsInterval* highCopy = aFirst ? secondCopy : firstCopy;

    // Removed through the model so that the scenes see removals and insertions.
    delete m_intervalModel->take(i);
    delete m_intervalModel->take(n);

    int offset = 0;
    if (lowCopy->days().isEmpty()) {
        delete lowCopy;
        offset = -1;
    } else {
        m_intervalModel->insert(n, lowCopy);
    }
    if (highCopy->days().isEmpty()) {
        delete highCopy;
        offset -= 1;
    } else {
        m_intervalModel->insert(i + offset, highCopy);
    }
    if (merged->days().isEmpty())
        delete merged;
    else
        m_intervalModel->insert(i + 1 + offset, merged);
}

// --- Today's list ----------------------------------------------------------------------------

void HsClientManager::updateTodayList()
{
    set_hasActiveInterval(false);

    const HsClock& clock = HsClock::current();
    const QDateTime local = clock.localDateTime();
    const int today = local.date().dayOfWeek();
    const QString todayDigit = QString::number(today);

    QList<HsInterval*> sorted = m_intervalModel->toList();
    std::sort(sorted.begin(), sorted.end(),
        [](const HsInterval* left, const HsInterval* right) { return left->start() < right->start(); });

    const int now = HsClock::secsOfDay(local);

    QSet<int> weekdays;
    for (const HsInterval* interval : *m_intervalModel) {
        for (const QChar day : interval->days())
            weekdays.insert(day >= QLatin1Char('0') && day <= QLatin1Char('9') ? day.unicode() - '0' : 0);
    }

    QStringList later;
    for (const HsInterval* interval : std::as_const(sorted)) {
        if (!interval->days().contains(todayDigit) || now >= interval->end())
            continue;
        if (now < interval->start())
            later.append(QStringLiteral("%1-%2").arg(interval->start()).arg(interval->end()));
        else
            set_hasActiveInterval(true);
    }
    set_todayList(later);

    set_daysToNextBlock(0);
    if (later.isEmpty() && !m_intervalModel->isEmpty() && !weekdays.isEmpty()) {
        int best = 8;
        for (const int day : std::as_const(weekdays))
            best = qMin(best, day > today ? day - today : day + 7 - today);
        set_daysToNextBlock(best);
    }
}

void HsClientManager::onClockTick()
{
    const HsClockWatch::Change change = m_clockWatch.check();
    if (change.jumped)
        updateTodayList();
    if (change.zoneChanged)
        updateTodayList();
}
