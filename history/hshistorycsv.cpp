// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshistorycsv.h"

#include "hsappmodeclass.h"
#include "hshistorydatabase.h"
#include "hsprivatefiles.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QDateTime>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Turns the history database into CSV text. exportFile() opens the history through a read-only
// connection, has write() fill a memory buffer, and hands that buffer to the save file in one
// piece. write() reads blocks and then attempts inside one transaction, passing each record
// through row(), which quotes by field() and ends the line with CRLF.
QByteArray field(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    // Quotes are needed only where a separator, a quote or a line break would be misread. A field
    // such as a"b,c comes out as "a""b,c".
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    return '"' + utf8.replace('"', "\"\"") + '"';
}

QString timeText(const QVariant& value)
{
    // A NULL would otherwise convert to 0 and print as a time in 1970.
    if (value.isNull())
        return QString();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(value.toLongLong());
    // Qt::ISODate prints no offset for a plain local time, so the value is first given its own
    // fixed one: 1772438400 becomes 2026-03-02T09:00:00+01:00 in a zone one hour ahead of UTC.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

// The words are fixed and untranslated, and an unlisted mode keeps its number.
QString modeText(int mode)
{
    switch (mode) {
    case HsAppModeClass::Manual:
        return QStringLiteral("timer");
    case HsAppModeClass::Schedule:
        return QStringLiteral("schedule");
    case HsAppModeClass::Pomodoro:
        return QStringLiteral("pomodoro");
    default:
        return QString::number(mode);
    }
}

QByteArray row(const QStringList& fields)
{
    QByteArrayList parts;
    for (const QString& text : fields)
        parts.append(field(text));
    return parts.join(',') + "\r\n";
}
} // namespace

// `error` must point to a string, as the failure paths write through it unchecked.
bool HsHistoryCsv::exportFile(const QString& historyPath, const QString& csvPath, QString* error)
{
    HsHistoryDatabase database(historyPath, HsHistoryDatabase::Access::ReadOnly);
    if (!database.isOpen() && database.state() != HsHistoryDatabase::State::Missing) {
        *error = QCoreApplication::translate("HsHistoryCsv", "The history cannot be read: %1").arg(database.error());
        return false;
    }
    QSaveFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error
            = QCoreApplication::translate("HsHistoryCsv", "%1 cannot be written: %2").arg(csvPath, file.errorString());
        return false;
    }
    // Written to memory first: the file's content is checked whole on its way to the disk.
    QByteArray content;
    {
        QBuffer buffer(&content);
        buffer.open(QIODevice::WriteOnly);
        // Returning here leaves the save file uncommitted, so an existing target keeps its
        // content.
        if (!write(database.connection(), buffer, error))
            return false;
    }
    QString reason;
    if (!HsPrivateFiles::saveWhole(file, content, &reason)) {
        *error = QCoreApplication::translate("HsHistoryCsv", "%1 cannot be written: %2").arg(csvPath, reason);
        return false;
    }
    return true;
}

bool HsHistoryCsv::write(QSqlDatabase& db, QIODevice& out, QString* error)
{
    out.write(row({ QStringLiteral("record"), QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("mode"),
        QStringLiteral("outcome"), QStringLiteral("host"), QStringLiteral("browser") }));
    // An empty history is the header alone.
    if (!db.isOpen())
        return true;
    // Both queries read the same moment of the file, even while a writer adds rows between them.
    db.transaction();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool done = query.exec(QStringLiteral("SELECT start, \"end\", mode, outcome FROM blocks ORDER BY start"));
    while (done && query.next()) {
        out.write(row({ QStringLiteral("block"), timeText(query.value(0)), timeText(query.value(1)),
            modeText(query.value(2).toInt()), query.value(3).toString(), QString(), QString() }));
    }
    // Runs only if the first query succeeded, so lastError() below belongs to the query that
    // failed.
    if (done)
        done = query.exec(QStringLiteral("SELECT time, host, browser FROM attempts ORDER BY time"));
    while (done && query.next()) {
        out.write(row({ QStringLiteral("attempt"), timeText(query.value(0)), QString(), QString(), QString(),
            query.value(1).toString(), query.value(2).toString() }));
    }
    if (!done)
        *error = QCoreApplication::translate("HsHistoryCsv", "The history cannot be read: %1")
                     .arg(query.lastError().text());
    query.finish();
    // Nothing was written; the rollback just ends the read transaction.
    db.rollback();
    return done;
}
