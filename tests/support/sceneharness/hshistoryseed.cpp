// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshistoryseed.h"

#include "hsappmodeclass.h"
#include "hshistorydatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTimeZone>

// Fills a fresh history database with rows, either given by the caller or generated. writeSample
// and writeYear only compute lists of blocks and attempts counted back from `now`, then hand them
// to write, which replaces the file and inserts everything in one transaction. The generated
// values come from plain arithmetic on the day or row number, so equal arguments give equal rows.
bool HsHistorySeed::write(const QString& path, const QList<Block>& blocks, const QList<Attempt>& attempts)
{
    // SQLite's side files go too, since a leftover write-ahead log does not belong to the new
    // database.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(path + suffix);
    HsHistoryDatabase database(path, HsHistoryDatabase::Access::ReadWrite);
    if (!database.isOpen())
        return false;
    QSqlDatabase& db = database.connection();
    db.transaction();
    QSqlQuery block(db);
    block.prepare(QStringLiteral("INSERT INTO blocks (start, \"end\", mode, outcome) VALUES (?, ?, ?, ?)"));
    for (const Block& row : blocks) {
        block.addBindValue(row.start);
        block.addBindValue(row.end);
        block.addBindValue(row.mode);
        // An empty outcome is stored as NULL, not as an empty text.
        block.addBindValue(row.outcome.isEmpty() ? QVariant() : QVariant(row.outcome));
        if (!block.exec())
            return false;
    }
    QSqlQuery attempt(db);
    attempt.prepare(QStringLiteral("INSERT INTO attempts (time, host, browser) VALUES (?, ?, ?)"));
    for (const Attempt& row : attempts) {
        attempt.addBindValue(row.time);
        attempt.addBindValue(row.host);
        attempt.addBindValue(row.browser);
        if (!attempt.exec())
            return false;
    }
    // Both statements are released first, so that neither is still active on the connection when
    // it commits.
    block.finish();
    attempt.finish();
    return db.commit();
}

bool HsHistorySeed::writeSample(const QString& path, const QDateTime& now)
{
    static const QStringList hosts { QStringLiteral("news.example.org"), QStringLiteral("video.example.com"),
        QStringLiteral("social.example.net"), QStringLiteral("forum.example.org"), QStringLiteral("shop.example.com"),
        QStringLiteral("a-rather-long-name-for-a-site.example.org") };
    static const QStringList browsers { QStringLiteral("firefox"), QStringLiteral("chromium") };
    const QTimeZone zone = now.timeZone();
    QList<Block> blocks;
    QList<Attempt> attempts;
    for (int back = 34; back >= 0; --back) {
        const QDate day = now.date().addDays(-back);
        // A day off now and then, so that the streak starts somewhere.
        if (back == 9 || back == 23)
            continue;
        const qint64 morning = QDateTime(day, QTime(9, 0), zone).toSecsSinceEpoch();
        // Between 40 and 209 minutes, varying by day: back = 5 gives 40 + 185 % 170 = 55.
        const int minutes = 40 + (back * 37) % 170;
        // Today's block is cut off at `now`, and dropped below when `now` is not past 09:00.
        const qint64 end = qMin(morning + minutes * 60, now.toSecsSinceEpoch());
        if (end > morning)
            blocks.append({ morning, end, back % 3 == 0 ? int(HsAppModeClass::Pomodoro) : int(HsAppModeClass::Manual),
                back % 3 == 0 ? HsHistoryDatabase::workPeriodEnded : HsHistoryDatabase::timeUp });
        const qint64 afternoon = QDateTime(day, QTime(14, 0), zone).toSecsSinceEpoch();
        if (afternoon + 25 * 60 < now.toSecsSinceEpoch()) {
            // With back = 5 the afternoon block is unlocked after 25 minutes; with back = 4 it
            // runs its full 90.
            const bool unlocked = back % 4 == 1;
            blocks.append({ afternoon, afternoon + (unlocked ? 25 : 90) * 60, int(HsAppModeClass::Schedule),
                unlocked ? HsHistoryDatabase::earlyUnlock : HsHistoryDatabase::scheduleEnded });
        }
        // Zero to twelve attempts a day, seven minutes apart from 09:05 on: back = 5 gives 35 % 13
        // = 9, while back = 0, 13 and 26 give none.
        for (int i = 0; i < (back * 7) % 13; ++i) {
            const qint64 time = morning + 300 + i * 420;
            if (time < now.toSecsSinceEpoch())
                attempts.append({ time, hosts.at((i * i + back) % hosts.size()), browsers.at(i % 2) });
        }
    }
    return write(path, blocks, attempts);
}

bool HsHistorySeed::writeYear(const QString& path, const QDateTime& now, int blockCount, int attemptCount)
{
    static const QStringList hosts { QStringLiteral("news.example.org"), QStringLiteral("video.example.com"),
        QStringLiteral("social.example.net"), QStringLiteral("forum.example.org"), QStringLiteral("shop.example.com"),
        QStringLiteral("mail.example.com"), QStringLiteral("music.example.org"), QStringLiteral("stream.example.tv"),
        QStringLiteral("photos.example.net"), QStringLiteral("wiki.example.org"), QStringLiteral("games.example.net"),
        QStringLiteral("chat.example.com") };
    const qint64 end = now.toSecsSinceEpoch();
    const qint64 start = end - 365 * 24 * 3600;
    QList<Block> blocks;
    // qMax keeps a count of zero from dividing by zero; the loop then adds no rows.
    const qint64 blockStep = (end - start) / qMax(1, blockCount);
    for (int i = 0; i < blockCount; ++i) {
        const qint64 from = start + i * blockStep;
        const QString outcome = i % 9 == 0 ? HsHistoryDatabase::earlyUnlock : HsHistoryDatabase::timeUp;
        // A block takes at most half its step, so neighbours never overlap, and at most two hours.
        // With 1000 blocks the step is 31536 s and each block lasts 7200 s.
        blocks.append({ from, from + qMin<qint64>(blockStep / 2, 2 * 3600), i % 3, outcome });
    }
    QList<Attempt> attempts;
    const qint64 attemptStep = qMax<qint64>(1, (end - start) / qMax(1, attemptCount));
    // i * 7 alone would repeat every twelve attempts and tie each host to one browser, because the
    // index would be odd exactly when i is. Adding i / 13 shifts the pattern by one host every 13
    // attempts and breaks that tie.
    for (int i = 0; i < attemptCount; ++i)
        attempts.append({ start + i * attemptStep, hosts.at((i * 7 + i / 13) % hosts.size()),
            i % 2 ? QStringLiteral("firefox") : QStringLiteral("chromium") });
    return write(path, blocks, attempts);
}
