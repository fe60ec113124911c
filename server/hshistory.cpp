// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshistory.h"

#include "hsclock.h"
#include "hsprotocol.h"
#include "hsrulesstore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

// Stands between the server and the history file's writer: unblock-time changes and page reports
// become events, gather in m_pending and go to HsHistoryWriter's thread in batches. open() must
// come first, as m_opened gates recording until close() clears it. Queued calls run in the order
// they were posted, so flushing before a settings change or a clear keeps events on the right side
// of it. Only open(), close() and waitForWriter() wait for the writer; the rate and today's counts
// are kept here, so a report is answered at once.
HsHistory::HsHistory(HsRulesStore* rules, QObject* parent)
    : QObject(parent)
    , m_rules(rules)
    , m_thread(new QThread(this))
    , m_flushTimer(new QTimer(this))
    , m_pruneTimer(new QTimer(this))
{
    const QFileInfo rulesFile(rules->filePath());
    m_writer = new HsHistoryWriter(rulesFile.absolutePath() + QLatin1Char('/'), rulesFile.absoluteFilePath());
    m_writer->moveToThread(m_thread);
    m_thread->setObjectName(QStringLiteral("history"));
    connect(m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    connect(m_writer, &HsHistoryWriter::opened, this, &HsHistory::onOpened);
    connect(m_writer, &HsHistoryWriter::cleared, this, &HsHistory::cleared);
    m_flushTimer->setSingleShot(true);
    m_flushTimer->setInterval(batchDelayMs);
    connect(m_flushTimer, &QTimer::timeout, this, &HsHistory::flush);
    m_pruneTimer->setInterval(pruneIntervalMs);
    connect(m_pruneTimer, &QTimer::timeout, this, &HsHistory::prune);
    connect(rules, &HsRulesStore::unblockTimeChanged, this, &HsHistory::onUnblockTimeChanged);
    // While the event loops still run: once the application object goes, calls to the writer's
    // thread no longer arrive.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &HsHistory::close);
    m_clock.start();
}

HsHistory::~HsHistory()
{
    close();
}

// Can run twice, on aboutToQuit and on destruction; the second call finds no writer and returns.
void HsHistory::close()
{
    m_opened = false;
    if (!m_writer)
        return;
    if (m_thread->isRunning()) {
        // Waits for the writer: a thread that quits drops the calls still queued for it.
        QMetaObject::invokeMethod(
            m_writer,
            [writer = m_writer, batch = std::exchange(m_pending, {})] {
                // Passed along directly, since flush() sends nothing once m_opened is false.
                writer->write(batch);
                writer->close();
            },
            Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    } else {
        // The thread never ran, so no event loop is there to carry out a deleteLater.
        delete m_writer;
    }
    m_writer = nullptr;
}

void HsHistory::open()
{
    const HsClock& clock = HsClock::current();
    m_unblockTime = m_rules->unblockTime();
    // A running block counts as recorded, because the writer's reconcile() takes over its open row
    // or inserts one.
    m_blockRecorded = m_unblockTime > 0;
    m_today = clock.localDate();
    m_opened = true;
    m_thread->start();
    // Waited for, once at the start, before any peer connects: the stored settings and today's
    // counts are known from the first report on.
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer, unblockTime = m_unblockTime, mode = m_rules->appMode(), now = clock.utcSecs(),
            todayStart = m_today.startOfDay(clock.timeZone()).toSecsSinceEpoch()] {
            writer->open(unblockTime, mode, now, todayStart);
        },
        Qt::BlockingQueuedConnection);
    // The writer's opened() signal is queued to this thread; delivering it here makes onOpened()
    // run before open() returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    m_pruneTimer->start();
}

HsHistory::Command::Command(HsHistory* history)
    : m_history(history)
{
    m_history->m_inCommand = true;
}

HsHistory::Command::~Command()
{
    m_history->m_inCommand = false;
}

void HsHistory::onUnblockTimeChanged()
{
    const qint64 before = std::exchange(m_unblockTime, m_rules->unblockTime());
    const qint64 after = m_unblockTime;
    if (!m_opened || before == after)
        return;
    using Event = HsHistoryWriter::Event;
    const qint64 now = HsClock::current().utcSecs();
    if (!m_blockRecorded) {
        // An end that has passed already blocks nothing for anyone.
        if (after > now) {
            send(Event::started(now, after, m_rules->appMode()));
            m_blockRecorded = true;
        }
        return;
    }
    // Say a block ends at 5000 and it is 1000. A peer's 0 records an early unlock at 1000; a 0
    // from elsewhere records a normal end at min(5000, 1000) = 1000. If that 0 comes late, at
    // 5003, the end recorded is 5000. Any other new time moves the open row's end.
    if (m_inCommand && after <= now) {
        send(Event::ended(now, true));
        m_blockRecorded = false;
    } else if (after == 0) {
        send(Event::ended(qMin(before, now), false));
        m_blockRecorded = false;
    } else {
        send(Event::moved(after));
    }
}

// Block events take the waiting attempts along, which keeps the order. The timer is not restarted
// by later attempts, so a steady stream cannot put off the flush.
void HsHistory::send(const HsHistoryWriter::Event& event)
{
    m_pending.append(event);
    // A block's rows go at once: there are few, and a killed server should find them written.
    if (event.kind != HsHistoryWriter::Event::Kind::Attempt || m_pending.size() >= batchSize)
        flush();
    else if (!m_flushTimer->isActive())
        m_flushTimer->start();
}

void HsHistory::flush()
{
    m_flushTimer->stop();
    if (m_pending.isEmpty() || !m_opened)
        return;
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, batch = std::exchange(m_pending, {})] { writer->write(batch); },
        Qt::QueuedConnection);
}

void HsHistory::prune()
{
    if (!m_opened)
        return;
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, now = HsClock::current().utcSecs()] { writer->prune(now); },
        Qt::QueuedConnection);
}

void HsHistory::waitForWriter()
{
    if (!m_opened)
        return;
    flush();
    // An empty call queued behind the rest: when it returns, everything posted earlier has run.
    QMetaObject::invokeMethod(
        m_writer, [] {}, Qt::BlockingQueuedConnection);
    // What the writer reported meanwhile.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void HsHistory::onOpened(int keptDays, bool recordAttempts, const QVariantMap& todayCounts)
{
    m_keptDays = keptDays;
    m_recordAttempts = recordAttempts;
    for (auto it = todayCounts.begin(); it != todayCounts.end(); ++it)
        m_todayCounts[it.key()] += it.value().toInt();
}

// Gives " Example.COM " as "example.com", and nothing for "example.com/page", whose slash is not
// allowed.
QString HsHistory::normalHost(QStringView host)
{
    const QString name = host.trimmed().toString().toLower();
    if (name.isEmpty() || name.size() > maxHostLength)
        return QString();
    // What a browser's URL parser gives as a host: ASCII names (IDNs in punycode), IPv4, [IPv6].
    if (!name.front().isLetterOrNumber() && name.front() != QLatin1Char('['))
        return QString();
    // isLetterOrNumber() also accepts letters beyond ASCII; this loop turns those away.
    for (const QChar c : name) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringView(u".-_:[]").contains(c);
        if (!allowed)
            return QString();
    }
    return name;
}

// A sliding window over the last ten accepted times. With ten taken from 0 to 450 ms, a report at
// 900 is refused and not stored, so refusals do not prolong the wait; one at 1000 drops the 0 and
// is taken.
bool HsHistory::withinRate(QObject* socket)
{
    auto reports = m_reports.find(socket);
    if (reports == m_reports.end()) {
        reports = m_reports.insert(socket, {});
        // A later socket may get the same address, and must not inherit these times.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_reports.remove(socket); });
    }
    const qint64 now = m_clock.elapsed();
    if (reports->size() >= maxAttemptsPerSecond) {
        if (now - reports->first() < 1000)
            return false;
        reports->removeFirst();
    }
    reports->append(now);
    return true;
}

// The day is checked with each report, so no timer is needed at midnight; a host's first report of
// the day gives 1.
int HsHistory::countToday(const QString& host)
{
    const QDate today = HsClock::current().localDate();
    if (today != m_today) {
        m_today = today;
        m_todayCounts.clear();
    }
    return ++m_todayCounts[host];
}

std::optional<int> HsHistory::recordAttempt(QObject* socket, QStringView host, const QString& browser)
{
    if (!m_opened || !m_recordAttempts)
        return std::nullopt;
    const QString name = normalHost(host);
    // The host is checked first, so a malformed one uses up none of the socket's rate.
    if (name.isEmpty() || !withinRate(socket))
        return std::nullopt;
    send(HsHistoryWriter::Event::attempt(
        HsClock::current().utcSecs(), name, browser.isEmpty() ? QString(HsProtocol::otherBrowserWord) : browser));
    return countToday(name);
}

void HsHistory::applySettings(QStringView payload)
{
    const HsProtocol::HistorySettings told = HsProtocol::readHistorySettings(payload);
    if (told.keptDays && *told.keptDays >= 1 && *told.keptDays <= maxKeptDays)
        m_keptDays = *told.keptDays;
    if (told.recordAttempts)
        m_recordAttempts = *told.recordAttempts;
    // Before open() the values stay here only, and onOpened() replaces them with the writer's.
    if (!m_opened)
        return;
    flush();
    QMetaObject::invokeMethod(
        m_writer,
        [writer = m_writer, keptDays = m_keptDays, record = m_recordAttempts, now = HsClock::current().utcSecs()] {
            writer->applySettings(keptDays, record, now);
        },
        Qt::QueuedConnection);
}

void HsHistory::clear()
{
    if (!m_opened)
        return;
    flush();
    m_todayCounts.clear();
    QMetaObject::invokeMethod(m_writer, &HsHistoryWriter::clear, Qt::QueuedConnection);
}
