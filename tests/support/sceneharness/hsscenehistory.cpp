// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsscenehistory.h"

#include "hsclock.h"
#include "hshistoryseed.h"
#include "hsstatistics.h"

#include <QDateTime>
#include <QVariantMap>

namespace {
// Turns rows handed over from QML into HsHistorySeed rows and writes them to the default path that
// HsStatistics names. secs converts each ISO text to epoch seconds, reading a text without an
// offset in the system's own zone. Both write functions replace the whole file, so a later call
// discards the rows of an earlier one.
qint64 secs(const QVariant& iso)
{
    return QDateTime::fromString(iso.toString(), Qt::ISODate).toSecsSinceEpoch();
}
} // namespace

HsSceneHistory::HsSceneHistory(QObject* parent)
    : QObject(parent)
{ }

bool HsSceneHistory::write(const QVariantList& blocks, const QVariantList& attempts) const
{
    QList<HsHistorySeed::Block> blockRows;
    for (const QVariant& value : blocks) {
        const QVariantMap row = value.toMap();
        // A key missing from the object gives an invalid QVariant, so mode falls back to 0 and
        // outcome to an empty text.
        blockRows.append({ secs(row.value(QStringLiteral("start"))), secs(row.value(QStringLiteral("end"))),
            row.value(QStringLiteral("mode")).toInt(), row.value(QStringLiteral("outcome")).toString() });
    }
    QList<HsHistorySeed::Attempt> attemptRows;
    for (const QVariant& value : attempts) {
        const QVariantMap row = value.toMap();
        attemptRows.append({ secs(row.value(QStringLiteral("time"))), row.value(QStringLiteral("host")).toString(),
            row.value(QStringLiteral("browser")).toString() });
    }
    return HsHistorySeed::write(HsStatistics::defaultHistoryPath(), blockRows, attemptRows);
}

bool HsSceneHistory::writeSample() const
{
    return HsHistorySeed::writeSample(HsStatistics::defaultHistoryPath(), HsClock::current().localDateTime());
}
