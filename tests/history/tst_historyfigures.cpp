// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What the figures and the export make of a history file: the days of a daylight-saving change,
// a block still running, the streak's rules, and both tables as CSV.
#include "fakeclock.h"
#include "hshistorycsv.h"
#include "hshistorydatabase.h"
#include "hshistoryfigures.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QTimeZone berlin("Europe/Berlin");

qint64 at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), berlin).toSecsSinceEpoch();
}

struct File {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("history.sqlite")); }

    bool add(qint64 start, qint64 end, int mode, const QString& outcome)
    {
        HsHistoryDatabase db(path(), HsHistoryDatabase::Access::ReadWrite);
        QSqlQuery query(db.connection());
        query.prepare(QStringLiteral("INSERT INTO blocks VALUES (?, ?, ?, ?)"));
        query.addBindValue(start);
        query.addBindValue(end);
        query.addBindValue(mode);
        query.addBindValue(outcome.isEmpty() ? QVariant() : QVariant(outcome));
        return query.exec();
    }
    bool attempt(qint64 time, const QString& host)
    {
        HsHistoryDatabase db(path(), HsHistoryDatabase::Access::ReadWrite);
        QSqlQuery query(db.connection());
        query.prepare(QStringLiteral("INSERT INTO attempts VALUES (?, ?, 'firefox')"));
        query.addBindValue(time);
        query.addBindValue(host);
        return query.exec();
    }
};
} // namespace

class TestHistoryFigures : public QObject {
    Q_OBJECT

private slots:
    // 29 March 2026 has 23 hours in Berlin: a block from its midnight to the next counts 23 h,
    // and the hour after the next midnight belongs to the 30th.
    void daylightSavingDay()
    {
        File file;
        QVERIFY(file.add(at(3, 29, 0), at(3, 30, 1), 0, HsHistoryDatabase::timeUp));
        const FakeClock clock(QDateTime(QDate(2026, 3, 31), QTime(12, 0), berlin), berlin);
        const HsHistoryFigures figures
            = HsHistoryFigures::read(file.path(), QDate(2026, 3, 29), QDate(2026, 3, 31), clock);
        QVERIFY(figures.error.isEmpty());
        QCOMPARE(figures.days.at(0).focusSeconds, 23 * 3600);
        QCOMPARE(figures.days.at(1).focusSeconds, 3600);
        QCOMPARE(figures.focusSeconds, 24 * 3600);
    }

    // A running block counts up to now; an early unlock is focus time but no completed block;
    // today without a completed block yet keeps yesterday's streak.
    void runningBlockAndStreak()
    {
        File file;
        QVERIFY(file.add(at(3, 2, 9), at(3, 2, 10), 0, HsHistoryDatabase::timeUp));
        QVERIFY(file.add(at(3, 3, 9), at(3, 3, 10), 2, HsHistoryDatabase::workPeriodEnded));
        QVERIFY(file.add(at(3, 4, 8), at(3, 4, 8, 20), 0, HsHistoryDatabase::earlyUnlock));
        QVERIFY(file.add(at(3, 4, 11), at(3, 4, 14), 0, QString()));
        QVERIFY(file.attempt(at(3, 4, 11, 5), QStringLiteral("b.example.org")));
        QVERIFY(file.attempt(at(3, 4, 11, 6), QStringLiteral("a.example.org")));
        QVERIFY(file.attempt(at(3, 4, 11, 7), QStringLiteral("b.example.org")));
        const FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 30), berlin), berlin);
        const HsHistoryFigures figures
            = HsHistoryFigures::read(file.path(), QDate(2026, 3, 4), QDate(2026, 3, 4), clock);
        QCOMPARE(figures.days.at(0).focusSeconds, 20 * 60 + 90 * 60);
        QCOMPARE(figures.earlyUnlocks, 1);
        QCOMPARE(figures.completedBlocks, 0);
        QCOMPARE(figures.streak, 2);
        QCOMPARE(figures.topSites.size(), 2);
        QCOMPARE(figures.topSites.at(0).host, QStringLiteral("b.example.org"));
        QCOMPARE(figures.topSites.at(0).attempts, 2);
        QVERIFY(figures.hasHistory);
        // No file at all: an empty history, not an error.
        const HsHistoryFigures none = HsHistoryFigures::read(
            file.dir.filePath(QStringLiteral("none.sqlite")), QDate(2026, 3, 1), QDate(2026, 3, 4), clock);
        QVERIFY(!none.hasHistory);
        QVERIFY(none.error.isEmpty());
        QCOMPARE(none.days.size(), 4);
    }

    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0 min";
        QTest::newRow("under a minute") << qint64(59) << "0 min";
        QTest::newRow("minutes") << qint64(45 * 60) << "45 min";
        QTest::newRow("whole hours") << qint64(2 * 3600) << "2 h";
        QTest::newRow("both") << qint64(3 * 3600 + 20 * 60 + 30) << "3 h 20 min";
    }
    void durations()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(HsHistoryFigures::durationText(seconds), text);
    }

    // Both tables, local times with their offset, and a host or outcome that needs quoting stays
    // one field.
    void csvExport()
    {
        File file;
        QVERIFY(file.add(at(3, 2, 9), at(3, 2, 10, 30), 1, HsHistoryDatabase::scheduleEnded));
        QVERIFY(file.add(at(3, 4, 11), at(3, 4, 14), 2, QString()));
        QVERIFY(file.attempt(at(3, 2, 9, 5), QStringLiteral("news.example.org")));
        QVERIFY(file.attempt(at(3, 2, 9, 6), QStringLiteral("odd,\"name\"")));
        qputenv("TZ", "Europe/Berlin");
        const QString csv = file.dir.filePath(QStringLiteral("out.csv"));
        QString error;
        QVERIFY2(HsHistoryCsv::exportFile(file.path(), csv, &error), qPrintable(error));
        QFile out(csv);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(),
            QByteArray("record,start,end,mode,outcome,host,browser\r\n"
                       "block,2026-03-02T09:00:00+01:00,2026-03-02T10:30:00+01:00,schedule,schedule-ended,,\r\n"
                       "block,2026-03-04T11:00:00+01:00,2026-03-04T14:00:00+01:00,pomodoro,,,\r\n"
                       "attempt,2026-03-02T09:05:00+01:00,,,,news.example.org,firefox\r\n"
                       "attempt,2026-03-02T09:06:00+01:00,,,,\"odd,\"\"name\"\"\",firefox\r\n"));
        // A folder that cannot be written leaves no file and says why.
        QVERIFY(
            !HsHistoryCsv::exportFile(file.path(), file.dir.filePath(QStringLiteral("no/such/folder.csv")), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHistoryFigures)
#include "tst_historyfigures.moc"
