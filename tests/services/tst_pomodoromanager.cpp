// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconfig.h"
#include "hsconstants.h"
#include "hspomodoromanager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {
// Replaces the whole settings file with one [pomodoro] group. The content is "key=value" lines,
// each with its own line end; empty content leaves the group without keys, so the manager falls
// back to its defaults. Call it before the manager is built, as the tests compare its values right
// after construction.
void writeSettings(const QByteArray& content)
{
    // Opening a file for writing creates the file but not its folder.
    QDir().mkpath(HsConstants::dataFolder());
    QFile file(HsConfig::settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[pomodoro]\n" + content);
    // QSettings keeps parsed files and re-reads one only when its size or time stamp changed, and
    // two rewrites of a test can fall within one tick of the file system's clock.
    static int rewrites = 0;
    // Bytes still in the buffer would be written at close and renew the time stamp set below, so
    // they go out first.
    file.flush();
    // The first call stamps the file one second back, the second two seconds back, so two rewrites
    // in the same instant still end up a second apart.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-++rewrites), QFileDevice::FileModificationTime);
}

// Reads by path, without asking the manager. The key includes its group, as in
// "pomodoro/duration"; a missing key gives an invalid QVariant, which toInt() turns into 0.
QVariant storedValue(const QString& key)
{
    return QSettings(HsConfig::settingsFilePath(), QSettings::IniFormat).value(key);
}

// Finds the timer by type alone, so the tests rely on the break timer being the one QTimer below
// the manager. A second one there could be picked up instead.
QTimer* countdown(HsPomodoroManager& manager)
{
    return manager.findChild<QTimer*>();
}

// One minute of the break countdown, without waiting for it.
void tick(HsPomodoroManager& manager)
{
    // timeout is a private signal of QTimer, so it is invoked by name. Directly connected slots
    // have run when this returns. The timer's own schedule is not touched: the time left until its
    // real timeout stays the same.
    QMetaObject::invokeMethod(countdown(manager), "timeout");
}

// Records every notification of the manager as "name value", in order.
class Recorder : public QObject {
public:
    // Connects on construction, so a test creates it at the point from which notifications matter;
    // whatever the manager announced before is not in the list.
    explicit Recorder(HsPomodoroManager* manager)
    {
        connect(manager, &HsPomodoroManager::breakTimeChanged, this, [this](int v) { add("breakTime", v); });
        connect(manager, &HsPomodoroManager::isShortBreakChanged, this, [this](bool v) { add("isShortBreak", v); });
        connect(manager, &HsPomodoroManager::currentIndexChanged, this, [this](int v) { add("currentIndex", v); });
        connect(manager, &HsPomodoroManager::isActiveChanged, this, [this](bool v) { add("isActive", v); });
        connect(manager, &HsPomodoroManager::durationChanged, this, [this](int v) { add("duration", v); });
        connect(manager, &HsPomodoroManager::dailyCountChanged, this, [this](int v) { add("dailyCount", v); });
        connect(manager, &HsPomodoroManager::cycleCountChanged, this, [this](int v) { add("cycleCount", v); });
        connect(manager, &HsPomodoroManager::shortBreakChanged, this, [this](int v) { add("shortBreak", v); });
        connect(manager, &HsPomodoroManager::longBreakChanged, this, [this](int v) { add("longBreak", v); });
        connect(manager, &HsPomodoroManager::pomodoroStarted, this, [this](int v) { add("pomodoroStarted", v); });
        // This signal carries no value and is recorded as its bare name.
        connect(manager, &HsPomodoroManager::dailyCountFinished, this, [this] { events << "dailyCountFinished"; });
    }

    // Hands out the list and empties it, so each comparison sees just what came since the previous
    // one.
    QStringList take() { return std::exchange(events, {}); }
    QStringList events;

private:
    // Flags arrive here converted to int, which is why the expected lists say "isActive 1" and not
    // "isActive true".
    void add(const char* name, int value) { events << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(value); }
};
} // namespace

class TestPomodoroManager : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readsSettings_data();
    void readsSettings();
    void playsTheWholeDay_data();
    void playsTheWholeDay();
    void oneMinuteBreak();
    void breakSecondsLeftCountTheMinuteUnderWay();
    void zeroMinuteBreakEndsAtTheFirstTick();
    void endOfWorkWhileIdleIsIgnored();
    void skipOrder();
    void saveDuringBreak();
    void modeChangeDuringBreak();

private:
    // Where the manager keeps its lengths and counts: the settings file of the test's home.
    HsConfig m_config;
};

// Qt Test runs this before each test function and each data row, so a test that writes no settings
// gets the defaults: 25 minutes of work, 16 periods, cycles of 4, breaks of 5 and 30.
void TestPomodoroManager::init()
{
    QFile::remove(HsConfig::settingsFilePath());
}

void TestPomodoroManager::readsSettings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("expected"); // duration, dailyCount, cycleCount, shortBreak, longBreak

    QTest::newRow("defaults") << QByteArray() << QList<int> { 25, 16, 4, 5, 30 };
    QTest::newRow("stored") << QByteArray("duration=50\ndailyCount=8\ncycleCount=2\nshortBreak=10\nlongBreak=20\n")
                            << QList<int> { 50, 8, 2, 10, 20 };
    QTest::newRow("cycle 0 is 1") << QByteArray("cycleCount=0\n") << QList<int> { 25, 16, 1, 5, 30 };
    QTest::newRow("negative cycle is 1") << QByteArray("cycleCount=-3\n") << QList<int> { 25, 16, 1, 5, 30 };
    // The default stands in for a missing key only. A key that is there but holds no number counts
    // as 0, and the other four values keep their defaults.
    QTest::newRow("not a number is 0") << QByteArray("duration=abc\n") << QList<int> { 0, 16, 4, 5, 30 };
}

void TestPomodoroManager::readsSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, expected);
    writeSettings(content);

    HsPomodoroManager manager(&m_config);
    // The list sits in parentheses because the preprocessor would otherwise split the macro's
    // arguments at the commas between the braces.
    QCOMPARE(QList<int>({ manager.duration(), manager.dailyCount(), manager.cycleCount(), manager.shortBreak(),
                 manager.longBreak() }),
        expected);
    QCOMPARE(manager.breakTime(), 0);
    QCOMPARE(manager.currentIndex(), 0);
    QCOMPARE(manager.isActive(), false);
    QCOMPARE(manager.isShortBreak(), false);
    // Breaks are counted in whole minutes, one per timeout, so the timer has to repeat: a break of
    // 5 needs five timeouts.
    QCOMPARE(countdown(manager)->interval(), 60000);
    QVERIFY(!countdown(manager)->isSingleShot());
    QVERIFY(!countdown(manager)->isActive());
}

void TestPomodoroManager::playsTheWholeDay_data()
{
    QTest::addColumn<QByteArray>("content");
    // One letter per break after work periods 1, 2, ...: S short, L long.
    QTest::addColumn<QString>("breaks");

    // 16 work periods have 15 breaks between them, as the last period ends the day instead. With a
    // cycle of 4 the breaks after periods 4, 8 and 12 are long.
    QTest::newRow("defaults") << QByteArray() << "SSSLSSSLSSSLSSS";
    QTest::newRow("cycle 1") << QByteArray("cycleCount=1\n") << "LLLLLLLLLLLLLLL";
    // The one long break would be due after period 16, where the day is over, so all 15 are short.
    QTest::newRow("cycle = daily") << QByteArray("cycleCount=16\n") << "SSSSSSSSSSSSSSS";
    QTest::newRow("daily 2") << QByteArray("dailyCount=2\ncycleCount=2\n") << "S";
    // The stored 0 is read as 1, so each period completes a cycle and both breaks between the
    // three periods are long.
    QTest::newRow("stored cycle 0") << QByteArray("dailyCount=3\ncycleCount=0\n") << "LL";
}

void TestPomodoroManager::playsTheWholeDay()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, breaks);
    writeSettings(content);
    HsPomodoroManager manager(&m_config);
    QSignalSpy started(&manager, &HsPomodoroManager::pomodoroStarted);
    QSignalSpy finished(&manager, &HsPomodoroManager::dailyCountFinished);

    // start() begins a work period, start(false) ends it and opens the break.
    manager.start();
    QCOMPARE(manager.currentIndex(), 1);
    QCOMPARE(manager.isActive(), true);
    QString seen;
    // Stops one short of the daily count, since the end of the last period opens no break and is
    // checked after the loop.
    for (int period = 1; period < manager.dailyCount(); ++period) {
        manager.start(false); // the server ended the block
        QVERIFY(countdown(manager)->isActive());
        seen += manager.isShortBreak() ? QLatin1Char('S') : QLatin1Char('L');
        const int length = manager.isShortBreak() ? manager.shortBreak() : manager.longBreak();
        QCOMPARE(manager.breakTime(), length);
        QSignalSpy minutes(&manager, &HsPomodoroManager::breakTimeChanged);
        // For a break of 5, left runs 4, 3, 2, 1, 0. The count of started periods is checked
        // before each tick, so a period that begins before the last minute is over fails here.
        for (int left = length - 1; left >= 0; --left) {
            QCOMPARE(started.count(), period);
            tick(manager);
            QCOMPARE(manager.breakTime(), left);
        }
        // The spy was set up after the break had begun, so the starting value is not counted: one
        // change per minute, five for a break of 5.
        QCOMPARE(minutes.count(), length);
        QVERIFY(!countdown(manager)->isActive());
        QCOMPARE(manager.currentIndex(), period + 1);
        QCOMPARE(started.count(), period + 1);
        QCOMPARE(started.last().at(0).toInt(), manager.duration());
    }
    QCOMPARE(seen, breaks);
    QCOMPARE(finished.count(), 0);

    Recorder recorder(&manager);
    manager.start(false);
    // The end of the day is announced before the index and the active flag fall back. No break is
    // opened, and the checks below see no further work period.
    QCOMPARE(recorder.take(),
        QStringList(
            { QStringLiteral("dailyCountFinished"), QStringLiteral("currentIndex 0"), QStringLiteral("isActive 0") }));
    QVERIFY(!countdown(manager)->isActive());
    QCOMPARE(started.count(), manager.dailyCount());
}

void TestPomodoroManager::oneMinuteBreak()
{
    writeSettings("shortBreak=1\n");
    HsPomodoroManager manager(&m_config);
    manager.start();
    manager.start(false);
    QCOMPARE(manager.breakTime(), 1);
    Recorder recorder(&manager);
    tick(manager);
    // The tick that brings the count to 0 also starts the next period. There is no isActive entry,
    // because the sequence stays active through its breaks.
    QCOMPARE(recorder.take(),
        QStringList(
            { QStringLiteral("breakTime 0"), QStringLiteral("currentIndex 2"), QStringLiteral("pomodoroStarted 25") }));
    QVERIFY(!countdown(manager)->isActive());
}

// What the home page shows of a break, to the second: the minute under way with the timer,
// the ones after it whole.
void TestPomodoroManager::breakSecondsLeftCountTheMinuteUnderWay()
{
    writeSettings("shortBreak=5\n");
    HsPomodoroManager manager(&m_config);
    QCOMPARE(manager.breakSecondsLeft(), 0);
    manager.start();
    manager.start(false);
    QCOMPARE(manager.breakSecondsLeft(), 300);
    QTest::qWait(1100);
    const int afterASecond = manager.breakSecondsLeft();
    // The wide range leaves room for a slow machine; 299 as upper limit proves that the seconds
    // move between two ticks.
    QVERIFY2(afterASecond >= 290 && afterASecond <= 299, qPrintable(QString::number(afterASecond)));
    // The timer's minute ends: four whole minutes are left, counted on from the same second.
    tick(manager);
    QCOMPARE(manager.breakTime(), 4);
    // The tick takes a whole minute off while the timer runs on. With 298 seconds before it, at
    // most 238 are left: three whole minutes and the 58 seconds of the one under way.
    QVERIFY(manager.breakSecondsLeft() <= afterASecond - 60);
    QVERIFY(manager.breakSecondsLeft() > 180);
    // A paused break (another mode) and a skipped one show nothing.
    manager.onAppModeChanged();
    QCOMPARE(manager.breakSecondsLeft(), 0);
    // The pause left the sequence active, so start(false) can open another break for skip() to
    // end.
    manager.start(false);
    manager.skip();
    QCOMPARE(manager.breakSecondsLeft(), 0);
}

void TestPomodoroManager::zeroMinuteBreakEndsAtTheFirstTick()
{
    writeSettings("shortBreak=0\n");
    HsPomodoroManager manager(&m_config);
    manager.start();
    manager.start(false);
    // A length of 0 does not skip the break: the timer starts all the same, and the first tick
    // ends it with the count at 0, not at -1.
    QVERIFY(countdown(manager)->isActive());
    tick(manager);
    QCOMPARE(manager.breakTime(), 0);
    QCOMPARE(manager.currentIndex(), 2);
    QVERIFY(!countdown(manager)->isActive());
}

void TestPomodoroManager::endOfWorkWhileIdleIsIgnored()
{
    HsPomodoroManager manager(&m_config);
    Recorder recorder(&manager);
    // Without an active sequence there is no work period to end, so no break may begin and nothing
    // may be announced.
    manager.start(false);
    QVERIFY(recorder.events.isEmpty());
    QVERIFY(!countdown(manager)->isActive());
}

void TestPomodoroManager::skipOrder()
{
    HsPomodoroManager manager(&m_config);
    Recorder recorder(&manager);
    manager.start();
    QCOMPARE(recorder.take(),
        QStringList(
            { QStringLiteral("isActive 1"), QStringLiteral("currentIndex 1"), QStringLiteral("pomodoroStarted 25") }));
    manager.start(false);
    QCOMPARE(recorder.take(), QStringList({ QStringLiteral("breakTime 5"), QStringLiteral("isShortBreak 1") }));

    manager.skip();
    // Same announcements as a break that runs out, but the count drops from 5 to 0 in one step.
    // isShortBreak is not announced at the end of a break.
    QCOMPARE(recorder.take(),
        QStringList(
            { QStringLiteral("breakTime 0"), QStringLiteral("currentIndex 2"), QStringLiteral("pomodoroStarted 25") }));
    QVERIFY(!countdown(manager)->isActive());
}

void TestPomodoroManager::saveDuringBreak()
{
    HsPomodoroManager manager(&m_config);
    manager.start();
    manager.start(false);
    QVERIFY(countdown(manager)->isActive());

    Recorder recorder(&manager);
    // Every key is on disk before the first property announces its change.
    connect(&manager, &HsPomodoroManager::durationChanged, this,
        [] { QCOMPARE(storedValue(QStringLiteral("pomodoro/longBreak")).toInt(), 20); });
    // The arguments are duration, short break, long break, daily count, cycle count, while the
    // announcements below put both counts before the breaks. Each value differs from its default,
    // so all five are announced. Saving also ends the running sequence.
    manager.savePomodoroSettings(30, 6, 20, 8, 2);
    QCOMPARE(recorder.take(),
        QStringList({ QStringLiteral("duration 30"), QStringLiteral("dailyCount 8"), QStringLiteral("cycleCount 2"),
            QStringLiteral("shortBreak 6"), QStringLiteral("longBreak 20"), QStringLiteral("currentIndex 0"),
            QStringLiteral("breakTime 0"), QStringLiteral("isActive 0") }));
    QCOMPARE(storedValue(QStringLiteral("pomodoro/duration")).toInt(), 30);
    QCOMPARE(storedValue(QStringLiteral("pomodoro/shortBreak")).toInt(), 6);
    QCOMPARE(storedValue(QStringLiteral("pomodoro/longBreak")).toInt(), 20);
    QCOMPARE(storedValue(QStringLiteral("pomodoro/dailyCount")).toInt(), 8);
    QCOMPARE(storedValue(QStringLiteral("pomodoro/cycleCount")).toInt(), 2);
    QVERIFY(!countdown(manager)->isActive());

    // A new manager shows that the saved values are also the ones read at the next construction.
    HsPomodoroManager reread(&m_config);
    QCOMPARE(reread.duration(), 30);
    QCOMPARE(reread.shortBreak(), 6);
    QCOMPARE(reread.longBreak(), 20);
    QCOMPARE(reread.dailyCount(), 8);
    QCOMPARE(reread.cycleCount(), 2);
}

void TestPomodoroManager::modeChangeDuringBreak()
{
    HsPomodoroManager manager(&m_config);
    manager.onAppModeChanged(); // idle: nothing
    QCOMPARE(manager.isActive(), false);

    manager.start();
    manager.start(false);
    tick(manager);
    QCOMPARE(manager.breakTime(), 4);

    Recorder recorder(&manager);
    manager.onAppModeChanged();
    // Just the break is dropped; the index and the active flag stay, so the sequence can go on.
    QCOMPARE(recorder.take(), QStringList({ QStringLiteral("breakTime 0") }));
    QVERIFY(!countdown(manager)->isActive());
    QCOMPARE(manager.isActive(), true);
    QCOMPARE(manager.currentIndex(), 1);

    // The paused sequence goes on with the next work period.
    manager.start();
    // start() moves an active sequence on from period 1 to 2 instead of beginning again at 1.
    QCOMPARE(manager.currentIndex(), 2);
}

// Runs on a QCoreApplication: an event loop for the timers and qWait(), without a display.
QTEST_GUILESS_MAIN(TestPomodoroManager)
#include "tst_pomodoromanager.moc"
