// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The history the server keeps, on an in-process server with a fake clock: the schema and its
// migrations, how each way a block ends is recorded, the extensions' reports and their rate,
// the GUI's settings, clearing, retention, a file that is no database, and a full disk.
#include "fakeclock.h"
#include "filemode.h"
#include "hshistory.h"
#include "hshistorydatabase.h"
#include "hsinterval.h"
#include "hsrulesstore.h"
#include "hsserver.h"
#include "smalldisk.h"
#include "wspeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
const QString sites = QStringLiteral(R"(blockList-{"isWhite":false,"sites":["a.example.org"]})");
const QTimeZone utc("UTC");

QStringList logLines;
QtMessageHandler previousHandler = nullptr;
void recordLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    logLines << message;
    previousHandler(type, context, message);
}

bool logged(const QString& part)
{
    return std::any_of(logLines.cbegin(), logLines.cend(), [&](const QString& line) { return line.contains(part); });
}

// One row of a table, its columns joined by "|", as the sqlite3 shell prints them.
QStringList rows(const QString& path, const QString& select)
{
    HsHistoryDatabase db(path, HsHistoryDatabase::Access::ReadOnly);
    QStringList found;
    QSqlQuery query(db.connection());
    if (!query.exec(select))
        return { QStringLiteral("<%1>").arg(db.error()) };
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        found << columns.join(QLatin1Char('|'));
    }
    return found;
}

// A server on a free port in a folder of its own, with a GUI and an extension connected, its
// clock under the test's control (checks run only when the test calls them).
struct Rig {
    FakeClock clock { QDateTime(QDate(2026, 3, 4), QTime(12, 0), utc), utc };
    QTemporaryDir dir;
    std::unique_ptr<HsServer> server;
    WsPeer gui;
    WsPeer extension;

    QString folder() const { return dir.path() + QStringLiteral("/"); }
    QString historyPath() const { return HsHistoryDatabase::path(folder()); }
    qint64 now() const { return clock.utcSecs(); }

    bool start()
    {
        server = std::make_unique<HsServer>(nullptr, 0, folder());
        if (!server->start())
            return false;
        server->findChild<QTimer*>(QStringLiteral("checkTimer"))->stop();
        return true;
    }

    bool up()
    {
        if (!start())
            return false;
        const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(server->serverPort());
        if (!gui.open(url) || !extension.open(url))
            return false;
        gui.send(QStringLiteral("client"));
        extension.send(QStringLiteral("extension"));
        gui.send(sites);
        if (!gui.sync() || !extension.sync())
            return false;
        gui.takeTexts();
        extension.takeTexts();
        return true;
    }

    // Sends `text` from `peer` and waits until the server has handled it and written what
    // it caused.
    void say(WsPeer& peer, const QString& text)
    {
        peer.send(text);
        peer.sync();
        written();
    }
    void written() { server->history()->waitForWriter(); }

    void pass(qint64 secs)
    {
        while (secs > 0) {
            const qint64 step = qMin<qint64>(60, secs);
            clock.advance(step);
            server->checkTime();
            secs -= step;
        }
        written();
    }

    QStringList blocks()
    {
        return rows(historyPath(), QStringLiteral("SELECT start, \"end\", mode, outcome FROM blocks"));
    }
    QStringList attempts() { return rows(historyPath(), QStringLiteral("SELECT time, host, browser FROM attempts")); }
};

QString block(qint64 start, qint64 end, int mode, const QString& outcome)
{
    return QStringLiteral("%1|%2|%3|%4").arg(start).arg(end).arg(mode).arg(outcome);
}
} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(recordLog); }
    void init() { logLines.clear(); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void newFileIsPrivateWalAndCurrent();
    void migrations_data();
    void migrations();
    void outcomes_data();
    void outcomes();
    void blockRunningAcrossRestartKeepsItsRow();
    void attemptsFromExtensions();
    void rateBoundUnderFlood();
    void blockEndForExtensionsThatAsk();
    void settingsFromTheGui();
    void clearing();
    void retention();
    void notADatabaseIsSetAside_data();
    void notADatabaseIsSetAside();
    void fullDiskLosesNoRule();
};

void TestHistory::newFileIsPrivateWalAndCurrent()
{
    Rig rig;
    QVERIFY(rig.up());
    rig.written();
    QCOMPARE(unixMode(rig.historyPath()), 0600);
    QCOMPARE(rows(rig.historyPath(), QStringLiteral("PRAGMA journal_mode")), QStringList(QStringLiteral("wal")));
    QCOMPARE(rows(rig.historyPath(), QStringLiteral("PRAGMA user_version")),
        QStringList(QString::number(HsHistoryDatabase::schemaVersion)));
}

// An empty file, and one of the first version with rows in it: both are brought to the current
// version, and the rows stay.
void TestHistory::migrations_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("blocksAfter");
    QTest::newRow("empty file") << QStringList() << QStringList();
    QTest::newRow("version 1") << QStringList {
        QStringLiteral("CREATE TABLE blocks (start INTEGER NOT NULL, \"end\" INTEGER NOT NULL, mode INTEGER NOT NULL, "
                       "outcome TEXT)"),
        QStringLiteral("CREATE TABLE attempts (time INTEGER NOT NULL, host TEXT NOT NULL, browser TEXT NOT NULL)"),
        QStringLiteral("INSERT INTO blocks VALUES (1772600000, 1772603600, 0, 'time-up')"),
        QStringLiteral("INSERT INTO attempts VALUES (1772600100, 'a.example.org', 'firefox')"),
        QStringLiteral("PRAGMA user_version = 1"),
    } << QStringList(block(1772600000, 1772603600, 0, QStringLiteral("time-up")));
}

void TestHistory::migrations()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, blocksAfter);
    Rig rig;
    {
        QFile empty(rig.historyPath());
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    if (!setup.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(rig.historyPath());
        QVERIFY(db.open());
        for (const QString& statement : std::as_const(setup))
            QVERIFY2(QSqlQuery(db).exec(statement), qPrintable(statement));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    }
    // The old file's rows: a block ran out long ago; the current time lies within a year of it.
    QVERIFY(rig.up());
    rig.written();
    QCOMPARE(rows(rig.historyPath(), QStringLiteral("PRAGMA user_version")),
        QStringList(QString::number(HsHistoryDatabase::schemaVersion)));
    QCOMPARE(rig.blocks(), blocksAfter);
    QCOMPARE(rig.attempts().size(), blocksAfter.size());
    // The later version's table is there.
    QCOMPARE(rows(rig.historyPath(), QStringLiteral("SELECT count(*) FROM settings")), QStringList("0"));
}

// Each way a block ends, and the end recorded for it.
void TestHistory::outcomes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<qint64>("ranFor");
    QTest::newRow("timer runs out") << 0 << "expire" << HsHistoryDatabase::timeUp << qint64(600);
    QTest::newRow("work period ends") << 2 << "expire" << HsHistoryDatabase::workPeriodEnded << qint64(600);
    QTest::newRow("schedule interval ends") << 1 << "schedule" << HsHistoryDatabase::scheduleEnded << qint64(600);
    QTest::newRow("unlock") << 0 << "block-0" << HsHistoryDatabase::earlyUnlock << qint64(120);
    QTest::newRow("unlock in pomodoro") << 2 << "block-0" << HsHistoryDatabase::earlyUnlock << qint64(120);
    QTest::newRow("an end that has passed") << 0 << "past" << HsHistoryDatabase::earlyUnlock << qint64(120);
    QTest::newRow("schedule gone after a zone change")
        << 1 << "zone" << HsHistoryDatabase::scheduleEnded << qint64(120);
}

void TestHistory::outcomes()
{
    QFETCH(int, mode);
    QFETCH(QString, ending);
    QFETCH(QString, outcome);
    QFETCH(qint64, ranFor);
    Rig rig;
    QVERIFY(rig.up());
    const qint64 start = rig.now();
    if (mode == 1) {
        // 12:00 to 12:10 on Wednesday, as the check finds it.
        rig.say(rig.gui, QStringLiteral(R"(intervals-[{"start":43199,"end":43800,"days":"3"}])"));
        rig.say(rig.gui, QStringLiteral("switchMode-1"));
    } else {
        rig.say(rig.gui, QStringLiteral("switchMode-%1").arg(mode));
        rig.say(rig.gui, QStringLiteral("block-%1").arg(start + 600));
    }
    QCOMPARE(rig.blocks(), QStringList(block(start, start + 600, mode, QStringLiteral("NULL"))));

    if (ending == QLatin1String("expire") || ending == QLatin1String("schedule")) {
        rig.pass(ranFor + 30);
    } else if (ending == QLatin1String("zone")) {
        rig.pass(ranFor);
        // Two hours west: no interval runs at 10:02.
        rig.clock.setZone(QTimeZone("America/Noronha"));
        rig.server->checkTime();
        rig.written();
    } else {
        rig.pass(ranFor);
        rig.say(rig.gui, ending == QLatin1String("past") ? QStringLiteral("block-%1").arg(start - 3600) : ending);
        // The check that follows ends a block whose time has passed; it stays an unlock.
        rig.pass(1);
    }
    QCOMPARE(rig.blocks(), QStringList(block(start, start + ranFor, mode, outcome)));
}

// A server stopped (or killed) during a block finds its row again and completes it; a block
// lengthened meanwhile moves the row's end.
void TestHistory::blockRunningAcrossRestartKeepsItsRow()
{
    Rig rig;
    QVERIFY(rig.up());
    const qint64 start = rig.now();
    rig.say(rig.gui, QStringLiteral("block-%1").arg(start + 600));
    rig.say(rig.gui, QStringLiteral("block-%1").arg(start + 900));
    QCOMPARE(rig.blocks(), QStringList(block(start, start + 900, 0, QStringLiteral("NULL"))));
    rig.server->rulesStore()->saveBeforeStop();
    rig.gui.close();
    rig.extension.close();
    rig.server.reset();

    rig.clock.advance(1200);
    QVERIFY(rig.start());
    rig.server->checkTime();
    rig.written();
    // It ran out while the server was away: at its planned end.
    QCOMPARE(rig.blocks(), QStringList(block(start, start + 900, 0, HsHistoryDatabase::timeUp)));
}

// An extension's report of a blocked page: recorded with the browser of its socket, answered
// with today's count; invalid hosts, other peers' reports and the reports themselves never
// reach the log.
void TestHistory::attemptsFromExtensions()
{
    Rig rig;
    QVERIFY(rig.up());
    const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(rig.server->serverPort());
    WsPeer firefox(QStringLiteral("moz-extension://3c1f0a52-9d4e-4b7a-a6c8-71e2f5b0d943"));
    QVERIFY(firefox.open(url));
    rig.say(firefox, WsPeer::provenHello());
    firefox.takeTexts();
    // A browser's socket without our extension's proof only listens: its reports are not ours.
    WsPeer stranger(QStringLiteral("moz-extension://0badf00d-9d4e-4b7a-a6c8-71e2f5b0d943"));
    QVERIFY(stranger.open(url));
    rig.say(stranger, QStringLiteral("extension"));
    rig.say(stranger, QStringLiteral("attempt-stranger.example.org"));

    rig.say(firefox, QStringLiteral("attempt-News.Example.org"));
    rig.say(firefox, QStringLiteral("attempt-news.example.org"));
    rig.say(rig.extension, QStringLiteral("attempt-video.example.com"));
    for (const QString& bad :
        { QStringLiteral("attempt-"), QStringLiteral("attempt-a b"), QStringLiteral("attempt-<script>"),
            QStringLiteral("attempt-=cmd|calc"), QStringLiteral("attempt-") + QString(300, QLatin1Char('a')) })
        rig.say(firefox, bad);
    // Only extensions report.
    rig.say(rig.gui, QStringLiteral("attempt-gui.example.org"));

    QCOMPARE(firefox.takeTexts(),
        QStringList({ QStringLiteral(R"(attemptsToday-{"count":1,"host":"news.example.org"})"),
            QStringLiteral(R"(attemptsToday-{"count":2,"host":"news.example.org"})") }));
    QCOMPARE(rig.extension.takeTexts(),
        QStringList(QStringLiteral(R"(attemptsToday-{"count":1,"host":"video.example.com"})")));
    const QString now = QString::number(rig.now());
    QCOMPARE(rig.attempts(),
        QStringList({ now + QStringLiteral("|news.example.org|firefox"),
            now + QStringLiteral("|news.example.org|firefox"), now + QStringLiteral("|video.example.com|other") }));
    QVERIFY(!logged(QStringLiteral("news.example.org")));
    QVERIFY(!logged(QStringLiteral("attempt-")));

    // Today's counts survive a restart, and start again at local midnight.
    rig.server.reset();
    QVERIFY(rig.start());
    const QString url2 = QStringLiteral("ws://127.0.0.1:%1").arg(rig.server->serverPort());
    WsPeer again;
    QVERIFY(again.open(url2));
    again.send(QStringLiteral("extension"));
    rig.say(again, QStringLiteral("attempt-news.example.org"));
    QCOMPARE(again.last(), QStringLiteral(R"(attemptsToday-{"count":3,"host":"news.example.org"})"));
    rig.clock.advance(12 * 3600);
    rig.say(again, QStringLiteral("attempt-news.example.org"));
    QCOMPARE(again.last(), QStringLiteral(R"(attemptsToday-{"count":1,"host":"news.example.org"})"));
}

// A flood of reports from one socket: ten a second are recorded, the rest ignored, and the
// pushes of a block command go out meanwhile.
void TestHistory::rateBoundUnderFlood()
{
    Rig rig;
    QVERIFY(rig.up());
    QElapsedTimer flood;
    flood.start();
    for (int i = 0; i < 2000; ++i)
        rig.extension.send(QStringLiteral("attempt-flood.example.org"));
    rig.gui.send(QStringLiteral("block-%1").arg(rig.now() + 600));
    QVERIFY(rig.gui.waitForTexts(1));
    QVERIFY(rig.extension.sync());
    rig.written();
    const int recorded = int(rig.attempts().size());
    QVERIFY2(recorded >= HsHistory::maxAttemptsPerSecond, qPrintable(QString::number(recorded)));
    QVERIFY2(recorded <= HsHistory::maxAttemptsPerSecond * (flood.elapsed() / 1000 + 1),
        qPrintable(QString::number(recorded)));
    QTRY_VERIFY_WITH_TIMEOUT(flood.elapsed() > 1100, 2000);
    rig.say(rig.extension, QStringLiteral("attempt-flood.example.org"));
    QCOMPARE(rig.attempts().size(), recorded + 1);
}

// An extension that asks hears the block's end after every block state; one that does not
// never does.
void TestHistory::blockEndForExtensionsThatAsk()
{
    Rig rig;
    QVERIFY(rig.up());
    rig.say(rig.extension, QStringLiteral("wantBlockEnd"));
    QCOMPARE(rig.extension.takeTexts(), QStringList(QStringLiteral("blockEnd-0")));
    WsPeer older;
    QVERIFY(older.open(QStringLiteral("ws://127.0.0.1:%1").arg(rig.server->serverPort())));
    rig.say(older, QStringLiteral("extension"));
    older.takeTexts();

    const qint64 end = rig.now() + 600;
    rig.say(rig.gui, QStringLiteral("block-%1").arg(end));
    rig.extension.sync();
    const QStringList told = rig.extension.takeTexts();
    QCOMPARE(told.size(), 2);
    QVERIFY(told.first().contains(QLatin1String("a.example.org")));
    QCOMPARE(told.last(), QStringLiteral("blockEnd-%1").arg(end));
    older.sync();
    QCOMPARE(older.takeTexts().size(), 1);
    // A GUI asking is not an extension.
    rig.gui.sync();
    rig.gui.takeTexts();
    rig.say(rig.gui, QStringLiteral("wantBlockEnd"));
    QCOMPARE(rig.gui.takeTexts(), QStringList());
}

// The GUI's settings: attempt recording off is kept across a restart; a listening browser
// socket can change nothing.
void TestHistory::settingsFromTheGui()
{
    Rig rig;
    QVERIFY(rig.up());
    const QString url = QStringLiteral("ws://127.0.0.1:%1").arg(rig.server->serverPort());
    WsPeer browser(QStringLiteral("moz-extension://3c1f0a52-9d4e-4b7a-a6c8-71e2f5b0d943"));
    QVERIFY(browser.open(url));
    rig.say(browser, QStringLiteral("extension"));
    rig.say(browser, QStringLiteral(R"(historySettings-{"keptDays":1,"recordAttempts":false})"));
    QVERIFY(rig.server->history()->recordsAttempts());
    QCOMPARE(rig.server->history()->keptDays(), 365);

    rig.say(rig.gui, QStringLiteral(R"(historySettings-{"keptDays":30,"recordAttempts":false})"));
    rig.extension.takeTexts();
    rig.say(rig.extension, QStringLiteral("attempt-a.example.org"));
    QCOMPARE(rig.extension.takeTexts(), QStringList());
    QCOMPARE(rig.attempts(), QStringList());

    rig.gui.close();
    rig.extension.close();
    browser.close();
    rig.server.reset();
    QVERIFY(rig.start());
    rig.written();
    QVERIFY(!rig.server->history()->recordsAttempts());
    QCOMPARE(rig.server->history()->keptDays(), 30);
    // Values out of range or of the wrong type change nothing.
    rig.server->history()->applySettings(QStringLiteral(R"({"keptDays":0,"recordAttempts":"yes"})"));
    QCOMPARE(rig.server->history()->keptDays(), 30);
    QVERIFY(!rig.server->history()->recordsAttempts());
}

// "clearHistory" from the GUI empties both tables but the running block's row, and every GUI
// hears that it is done; a browser socket cannot clear.
void TestHistory::clearing()
{
    Rig rig;
    QVERIFY(rig.up());
    rig.say(rig.gui, QStringLiteral("block-%1").arg(rig.now() + 60));
    rig.pass(120);
    rig.say(rig.extension, QStringLiteral("attempt-a.example.org"));
    rig.say(rig.gui, QStringLiteral("block-%1").arg(rig.now() + 600));
    QCOMPARE(rig.blocks().size(), 2);
    QCOMPARE(rig.attempts().size(), 1);

    WsPeer browser(QStringLiteral("moz-extension://3c1f0a52-9d4e-4b7a-a6c8-71e2f5b0d943"));
    QVERIFY(browser.open(QStringLiteral("ws://127.0.0.1:%1").arg(rig.server->serverPort())));
    rig.say(browser, QStringLiteral("clearHistory"));
    QCOMPARE(rig.blocks().size(), 2);

    rig.gui.takeTexts();
    QSignalSpy cleared(rig.server->history(), &HsHistory::cleared);
    rig.say(rig.gui, QStringLiteral("clearHistory"));
    QTRY_COMPARE(cleared.size(), 1);
    QCOMPARE(rig.blocks(), QStringList(block(rig.now(), rig.now() + 600, 0, QStringLiteral("NULL"))));
    QCOMPARE(rig.attempts(), QStringList());
    QVERIFY(rig.gui.waitForTexts(1));
    QCOMPARE(rig.gui.last(), QStringLiteral("historyCleared"));
    // The deleted rows are gone from the file, not only from the tables.
    rig.server.reset();
    QFile file(rig.historyPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("a.example.org"));
}

// What is older than the kept period goes at the start, when the period shortens, and by the
// hour.
void TestHistory::retention()
{
    Rig rig;
    {
        HsHistoryDatabase db(rig.historyPath(), HsHistoryDatabase::Access::ReadWrite);
        QVERIFY(db.isOpen());
        const qint64 day = 24 * 3600;
        const qint64 now = rig.now();
        for (qint64 age : { 400, 100, 10 }) {
            QSqlQuery query(db.connection());
            query.prepare(QStringLiteral("INSERT INTO blocks VALUES (?, ?, 0, 'time-up')"));
            query.addBindValue(now - age * day);
            query.addBindValue(now - age * day + 600);
            QVERIFY(query.exec());
            query.prepare(QStringLiteral("INSERT INTO attempts VALUES (?, 'a.example.org', 'firefox')"));
            query.addBindValue(now - age * day);
            QVERIFY(query.exec());
        }
    }
    QVERIFY(rig.up());
    rig.written();
    QCOMPARE(rig.blocks().size(), 2);
    QCOMPARE(rig.attempts().size(), 2);
    rig.say(rig.gui, QStringLiteral(R"(historySettings-{"keptDays":30,"recordAttempts":true})"));
    QCOMPARE(rig.blocks().size(), 1);
    QCOMPARE(rig.attempts().size(), 1);
    // Twenty-one days later the hourly look removes the last one.
    rig.clock.advance(21 * 24 * 3600);
    QTimer* prune = nullptr;
    for (QTimer* timer : rig.server->history()->findChildren<QTimer*>()) {
        if (timer->interval() == HsHistory::pruneIntervalMs)
            prune = timer;
    }
    QVERIFY(prune);
    prune->start(1);
    QTest::qWait(50);
    rig.written();
    QCOMPARE(rig.blocks(), QStringList());
    QCOMPARE(rig.attempts(), QStringList());
}

// A file that is not a readable database is kept aside under a name of its own, and the
// history starts anew beside it.
void TestHistory::notADatabaseIsSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text") << QByteArray("these are not the pages you are looking for\n");
    QByteArray damaged("SQLite format 3");
    damaged.append('\0');
    damaged.append(QByteArray(4096, '\x7f'));
    QTest::newRow("damaged header") << damaged;
}

void TestHistory::notADatabaseIsSetAside()
{
    QFETCH(QByteArray, content);
    Rig rig;
    {
        QFile file(rig.historyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QVERIFY(rig.up());
    rig.say(rig.gui, QStringLiteral("block-%1").arg(rig.now() + 600));
    QCOMPARE(rig.blocks().size(), 1);
    const QStringList aside
        = QDir(rig.folder()).entryList({ HsHistoryDatabase::fileName + QStringLiteral(".corrupt-*") });
    QCOMPARE(aside.size(), 1);
    QFile kept(rig.folder() + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    QVERIFY(logged(QStringLiteral("it is kept as")));
}

// On a full disk the rules are saved first: the history leaves them room, stops recording
// attempts with one log line, and writes the blocks' rows once there is room again.
void TestHistory::fullDiskLosesNoRule()
{
    if (!SmallDisk::privateMounts())
        QSKIP("needs root for a mount namespace of its own");
    Rig rig;
    SmallDisk disk(rig.folder(), 4 * 1024 * 1024);
    QVERIFY(disk.isMounted());
    QVERIFY(rig.up());
    rig.written();
    // Room for the rules' next save, not for the history's reserve.
    QVERIFY(disk.fill(256 * 1024));
    rig.say(rig.extension, QStringLiteral("attempt-a.example.org"));
    QCOMPARE(rig.attempts(), QStringList());
    QVERIFY(logged(QStringLiteral("kept for the rules")));
    const qint64 end = rig.now() + 600;
    rig.say(rig.gui, QStringLiteral("block-%1").arg(end));
    QTRY_VERIFY(!rig.server->rulesStore()->hasUnsavedChanges());
    QFile rules(rig.server->rulesStore()->filePath());
    QVERIFY(rules.open(QIODevice::ReadOnly));
    QVERIFY(rules.readAll().contains(QByteArray::number(end)));

    // No room at all: the blocks' rows wait. The journal reuses its own room for a while.
    QVERIFY(disk.fill(0));
    rig.say(rig.gui, QStringLiteral("block-0"));
    for (int i = 0; i < 500 && !logged(QStringLiteral("Could not write the history")); ++i) {
        rig.say(rig.gui, QStringLiteral("block-%1").arg(rig.now() + 600));
        rig.say(rig.gui, QStringLiteral("block-0"));
    }
    QVERIFY(logged(QStringLiteral("Could not write the history")));
    QVERIFY(disk.free());
    QTRY_VERIFY_WITH_TIMEOUT(rig.blocks().value(0).endsWith(HsHistoryDatabase::earlyUnlock), 15000);
    QCOMPARE(rows(rig.historyPath(), QStringLiteral("PRAGMA integrity_check")), QStringList("ok"));
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
