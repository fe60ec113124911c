// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsclockwatch.h"
#include "hsguardprotocol.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The running blocks the guard holds, one per user id, and the rules that keep a block from being
// cut short: a request may add hosts and move the end later at once, while anything shorter (fewer
// hosts, an earlier end, the end itself) waits HsGuardProtocol::earlyEndDelaySecs, and a new block meanwhile cancels
// it. Ends lie at most maxAheadSecs ahead; a wall-clock jump moves them with it, so no block loses
// time by one. Every change is kept in the state file, which a restart reads back.
class HsGuardBlocks : public QObject {
    Q_OBJECT

public:
    // The user's server renews a longer block before this runs out.
    static constexpr qint64 maxAheadSecs = 24 * 3600;
    static constexpr int maxUsers = 64;
    // All users' blocks together, as the hosts file's section.
    static constexpr qint64 maxSectionBytes = 16 * 1024 * 1024;

    struct Block {
        QStringList hosts; // sorted, no repeats
        qint64 end = 0; // UTC epoch seconds
        bool operator==(const Block& other) const { return end == other.end && hosts == other.hosts; }
    };

    // Root and the normal users may ask; system accounts and nobody may not.
    static bool mayAsk(uint uid);
    // Whether the hosts file may carry `host` (a site host in lower-case ASCII): a name with a
    // dot that is no address, and none of this machine's own names.
    static bool blockable(const QString& host);

    explicit HsGuardBlocks(const QString& stateFile, QObject* parent = nullptr);

    // Reads the state file; a missing or unreadable one holds no block.
    void load();
    // For tests: a shorter wait before an early end.
    void setEarlyEndDelay(qint64 secs) { m_earlyEndDelay = secs; }

    // A request of `uid`: the error text, or empty when it was taken.
    QString request(uint uid, const QStringList& hosts, qint64 end);
    HsGuardProtocol::Answer answer(uint uid) const;
    // The hosts of every running block, sorted.
    QStringList hosts() const { return m_hosts; }
    std::optional<Block> block(uint uid) const;

public slots:
    // Ends what is over, lets waiting early ends take effect and follows wall-clock jumps.
    void check();

signals:
    void hostsChanged();

private:
    struct Entry {
        Block now;
        std::optional<Block> later; // a shorter block asked for
        qint64 laterAt = 0; // when it takes effect
    };

    void expire(qint64 now);
    void changed();
    void save() const;

    QString m_stateFile;
    QMap<uint, Entry> m_entries;
    QStringList m_hosts;
    HsClockWatch m_clockWatch;
    qint64 m_earlyEndDelay = HsGuardProtocol::earlyEndDelaySecs;
};
