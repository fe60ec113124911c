// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsguardblocks.h"

#include "hsclock.h"
#include "hshostssection.h"
#include "hsprivatefiles.h"
#include "hsprotocol.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QSysInfo>

#include <algorithm>

namespace {
// The first id of a normal user and the id of nobody, as Debian gives them out.
constexpr uint firstUser = 1000;
constexpr uint nobody = 65534;

// std::unique drops only neighbouring duplicates, so the sort must come first. The sorted order is
// also what covers() and merged() rely on.
QStringList sortedUnique(QStringList hosts)
{
    std::sort(hosts.begin(), hosts.end());
    hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
    return hosts;
}

// True when every one of `others` is in `hosts`: {a, b, c} covers {a, c}, and any list covers an
// empty one.
bool covers(const QStringList& hosts, const QStringList& others)
{
    // Both sorted.
    return std::includes(hosts.begin(), hosts.end(), others.begin(), others.end());
}

// Both lists must be sorted and free of duplicates; the result is so too and can be merged again.
QStringList merged(const QStringList& a, const QStringList& b)
{
    QStringList both;
    both.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

QJsonObject toJson(const HsGuardBlocks::Block& block)
{
    return { { HsGuardProtocol::hostsKey, QJsonArray::fromStringList(block.hosts) },
        { HsGuardProtocol::endKey, block.end } };
}

constexpr QLatin1String blocksKey { "blocks" };
constexpr QLatin1String uidKey { "uid" };
constexpr QLatin1String laterKey { "later" };
constexpr QLatin1String laterAtKey { "at" };
} // namespace

bool HsGuardBlocks::mayAsk(uint uid)
{
    // Ids 1 to 999 belong to system accounts and are turned away. uint(-1) is the system's mark
    // for no id, not a user.
    return uid == 0 || (uid >= firstUser && uid != nobody && uid != uint(-1));
}

// Takes a host already in lower case; a capital letter makes it fail. Plain "localhost" falls to
// the rule of at least two labels, which is why the end of the function does not name it.
bool HsGuardBlocks::blockable(const QString& host)
{
    const QStringList labels = host.split(QLatin1Char('.'));
    if (labels.size() < 2 || host.size() > HsGuardProtocol::maxHostLength)
        return false;
    for (const QString& label : labels) {
        if (label.isEmpty() || label.size() > 63)
            return false;
        for (const QChar c : label) {
            if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    || c == QLatin1Char('-')))
                return false;
        }
    }
    bool numeric = false;
    labels.last().toUInt(&numeric);
    if (numeric)
        return false;
    // What the machine calls itself must keep pointing at it.
    static const QString self = QSysInfo::machineHostName().toLower();
    return host != QLatin1String("localhost.localdomain") && !host.endsWith(QLatin1String(".localhost"))
        && host != self;
}

HsGuardBlocks::HsGuardBlocks(const QString& stateFile, QObject* parent)
    : QObject(parent)
    , m_stateFile(stateFile)
{ }

void HsGuardBlocks::load()
{
    QFile file(m_stateFile);
    // No state file is the normal case before the first block, so nothing is logged.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("Could not read %1: %2").arg(m_stateFile, file.errorString());
        return;
    }
    const qint64 now = HsClock::current().utcSecs();
    // Holds a stored block to the limits that request() sets: only blockable hosts, at most
    // maxHosts of them, and an end no further off than maxAheadSecs. A missing end reads as 0,
    // which is long past.
    const auto readBlock = [now](const QJsonObject& object) {
        Block block;
        QStringList hosts;
        const QJsonArray array = object.value(HsGuardProtocol::hostsKey).toArray();
        for (const QJsonValue& host : array) {
            if (blockable(host.toString()))
                hosts << host.toString();
        }
        block.hosts = sortedUnique(hosts.mid(0, HsGuardProtocol::maxHosts));
        block.end
            = std::min(HsProtocol::wholeInt64(object.value(HsGuardProtocol::endKey)).value_or(0), now + maxAheadSecs);
        return block;
    };
    const QJsonArray blocks
        = QJsonDocument::fromJson(file.read(maxSectionBytes * 2)).object().value(blocksKey).toArray();
    for (const QJsonValue& value : blocks) {
        const QJsonObject object = value.toObject();
        const std::optional<qint64> uid = HsProtocol::wholeInt64(object.value(uidKey));
        // The range is tested before the cast: 4294968296 would otherwise wrap round to user 1000.
        if (!uid || *uid < 0 || *uid > qint64(uint(-1)) || !mayAsk(uint(*uid)) || m_entries.size() >= maxUsers)
            continue;
        Entry entry;
        entry.now = readBlock(object);
        if (object.value(laterKey).isObject()) {
            entry.later = readBlock(object.value(laterKey).toObject());
            // Held to the full delay from now, so that a stored time far ahead cannot make the
            // wait longer than a new request would.
            entry.laterAt
                = std::min(HsProtocol::wholeInt64(object.value(laterKey).toObject().value(laterAtKey)).value_or(0),
                    now + m_earlyEndDelay);
        }
        // Blocks that ended while the guard was not running are left out.
        if (entry.now.end > now)
            m_entries.insert(uint(*uid), entry);
    }
    // Writes the state back without what was dropped and announces the hosts. The early returns
    // above skip this, so a file that could not be opened is not overwritten with an empty state.
    changed();
}

void HsGuardBlocks::save() const
{
    QJsonArray blocks;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        QJsonObject object = toJson(it->now);
        object.insert(uidKey, qint64(it.key()));
        // The waiting change is saved with its time, so a restart neither loses it nor begins the
        // wait again.
        if (it->later) {
            QJsonObject later = toJson(*it->later);
            later.insert(laterAtKey, it->laterAt);
            object.insert(laterKey, later);
        }
        blocks.append(object);
    }
    // Each user's list is that user's business: the folder is root's alone.
    HsPrivateFiles::makeFolder(QFileInfo(m_stateFile).path());
    // The old state stays in place until commit(), so a failed write does not lose it.
    QSaveFile file(m_stateFile);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject { { blocksKey, blocks } }).toJson(QJsonDocument::Compact)) < 0
        || !file.commit())
        qDebug().noquote() << QStringLiteral("Could not save %1: %2").arg(m_stateFile, file.errorString());
}

// An empty string means accepted. The new entry is worked out in a copy and stored only at the
// end, so a request refused on the way leaves the user's block as it was.
QString HsGuardBlocks::request(uint uid, const QStringList& hosts, qint64 end)
{
    if (!mayAsk(uid))
        return QStringLiteral("only root and normal users may block");
    const qint64 now = HsClock::current().utcSecs();
    // Ended blocks go first, so that the request is not compared with one that no longer holds.
    expire(now);

    Block asked;
    // An end that is not in the future asks for the block to stop; it becomes 0 with no hosts.
    asked.end = end <= now ? 0 : std::min(end, now + maxAheadSecs);
    if (asked.end > 0) {
        QStringList valid;
        for (const QString& host : hosts) {
            const QString site = HsGuardProtocol::siteHost(host);
            // Hosts that may not be blocked are skipped without an error, and only the valid ones
            // count towards the limit.
            if (blockable(site))
                valid << site;
            if (valid.size() == HsGuardProtocol::maxHosts)
                break;
        }
        asked.hosts = sortedUnique(valid);
    }

    const auto found = m_entries.constFind(uid);
    // Nothing is blocked and nothing is asked for, so there is nothing to do.
    if (found == m_entries.constEnd() && asked.end == 0)
        return QString();
    // Only a new user can hit this limit; those who already have a block may still change it.
    if (found == m_entries.constEnd() && m_entries.size() >= maxUsers)
        return QStringLiteral("too many users block at once");
    Entry entry = found == m_entries.constEnd() ? Entry() : *found;

    // Say {a, b} is blocked until 1000. Asking for {a, b, c} until 2000 replaces it at once.
    // Asking for {a} until 2000 does not cover b, so {a, b} holds until 2000, and {a} alone waits
    // in `later` for the delay to pass.
    if (asked.end >= entry.now.end && covers(asked.hosts, entry.now.hosts)) {
        // As long and as wide as before, or more: at once, and an early end waiting is off.
        entry.now = asked;
        entry.later.reset();
    } else {
        // What the request adds counts at once, what it takes away only after the wait.
        entry.now = { merged(entry.now.hosts, asked.hosts), std::max(entry.now.end, asked.end) };
        // Asking again for the same reduction keeps the running wait; a different one starts it
        // afresh.
        if (!entry.later || !(*entry.later == asked)) {
            entry.later = asked;
            entry.laterAt = now + m_earlyEndDelay;
        }
    }

    // Adds up every other user's section and then this one's new list. A host that two users block
    // counts twice, so the sum does not fall short of the merged list.
    qint64 bytes = 0;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it.key() != uid)
            bytes += HsHostsSection::sectionBytes(HsHostsSection::names(it->now.hosts));
    }
    if (bytes + HsHostsSection::sectionBytes(HsHostsSection::names(entry.now.hosts)) > maxSectionBytes)
        return QStringLiteral("the hosts file has no room for more");

    // A repeated request that changes nothing ends here, without writing the state file.
    if (found != m_entries.constEnd() && found->now == entry.now && found->later == entry.later
        && found->laterAt == entry.laterAt)
        return QString();
    m_entries.insert(uid, entry);
    changed();
    return QString();
}

std::optional<HsGuardBlocks::Block> HsGuardBlocks::block(uint uid) const
{
    const auto found = m_entries.constFind(uid);
    if (found == m_entries.constEnd())
        return std::nullopt;
    return found->now;
}

HsGuardProtocol::Answer HsGuardBlocks::answer(uint uid) const
{
    HsGuardProtocol::Answer answer;
    const auto found = m_entries.constFind(uid);
    if (found == m_entries.constEnd())
        return answer;
    answer.end = found->now.end;
    answer.hosts = int(found->now.hosts.size());
    // 0 tells the peer that no reduction is waiting.
    answer.earlyEnd = found->later ? found->laterAt : 0;
    return answer;
}

void HsGuardBlocks::check()
{
    const HsClockWatch::Change change = m_clockWatch.check();
    // Ends are wall clock times, so they move with the clock. With an hour left and the clock put
    // forward by 7200 seconds, the end moves by 7200 too and an hour is still left.
    if (change.jumped && !m_entries.isEmpty()) {
        // The blocks keep the time they had left.
        for (Entry& entry : m_entries) {
            entry.now.end += change.delta;
            if (entry.later) {
                entry.laterAt += change.delta;
                // An end of 0 means stop, not a time, and has to stay 0.
                if (entry.later->end > 0)
                    entry.later->end += change.delta;
            }
        }
        changed();
    }
    // Must follow the shift: done before it, a forward jump would end blocks that still have time
    // left.
    expire(change.now);
}

void HsGuardBlocks::expire(qint64 now)
{
    bool any = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // The waiting change takes over before the end is tested, so one with end 0 removes the
        // entry in this same pass.
        if (it->later && it->laterAt <= now) {
            it->now = *it->later;
            it->later.reset();
            any = true;
        }
        if (it->now.end <= now) {
            // erase() returns the next entry, so the iterator is moved on only in the other
            // branch.
            it = m_entries.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    // This runs every second through check(), so the state is saved only when something ended or
    // took over.
    if (any)
        changed();
}

void HsGuardBlocks::changed()
{
    // Saved even when the hosts stay the same, because an end or a waiting change may have moved.
    save();
    QStringList hosts;
    for (const Entry& entry : std::as_const(m_entries))
        hosts = merged(hosts, entry.now.hosts);
    // The list is the union over all users: when one user's block ends but another still blocks
    // the same hosts, nothing changes and the hosts file is left alone.
    if (hosts == m_hosts)
        return;
    m_hosts = hosts;
    emit hostsChanged();
}
