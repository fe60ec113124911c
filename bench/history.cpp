// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The history with a year in it (2 000 blocks, 200 000 attempts), each figure beside a
// baseline measured in the same run, as min / median / max and the ratio of the medians:
//  1. the Statistics page, from choosing it until drawn (this week, and the last 30 days),
//     beside the same page over an empty history;
//  2. the server's cost per recorded attempt (the report's handling on the server's thread and
//     the writer's insert, one after the other), beside SQLite's own insert of the same row in a
//     batch (one prepared statement, one transaction) into a copy of that year;
//  3. the push of a block command to 50 extensions of the real hushwell-server while those
//     extensions report blocked pages at twice the rate the server records, beside the same
//     push with no reports.
// The third needs port 40000 free; run it in a private network namespace when other servers run
// (unshare -n sh -c 'ip link set lo up && build/bench/history').

#include "hsclock.h"
#include "hshistory.h"
#include "hshistorydatabase.h"
#include "hshistoryseed.h"
#include "hsserver.h"
#include "hsservices.h"
#include "hsstatistics.h"
#include "hsthrowawayhome.h"
#include "serverprocess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int yearBlocks = 2000;
constexpr int yearAttempts = 200000;
constexpr int rounds = 7;

struct Spread {
    double min, median, max;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values.front(), values[values.size() / 2], values.back() };
}

void print(const char* what, const char* unit, const std::vector<double>& measured, const char* baselineName,
    const std::vector<double>& baseline)
{
    const Spread m = spread(measured);
    const Spread b = spread(baseline);
    std::printf("  %-34s %9.4f %9.4f %9.4f %s\n", what, m.min, m.median, m.max, unit);
    std::printf("  %-34s %9.4f %9.4f %9.4f %s   ratio %.2f\n", baselineName, b.min, b.median, b.max, unit,
        b.median > 0 ? m.median / b.median : 0.0);
}

template <typename Done> bool spinUntil(Done done, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void waitForFrame(QQuickWindow* window)
{
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
}

// 1. The Statistics page, opened from the Mode page until drawn.
bool pageOpening()
{
    const QString path = HsStatistics::defaultHistoryPath();
    const HsServices services({ QUrl(QStringLiteral("ws://localhost:1")), QString(), QList<HsBrowserEntry>() });
    QQmlEngine engine;
    services.publish(&engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qml/Settings/HsSettingsMain.qml")));
    std::unique_ptr<QObject> settings(component.create());
    auto* window = qobject_cast<QQuickWindow*>(settings.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    QMetaObject::invokeMethod(window, "showHide");
    waitForFrame(window);
    const auto open = [&](bool lastThirtyDays) {
        std::vector<double> times;
        services.statistics()->set_lastThirtyDays(lastThirtyDays);
        // A first opening unmeasured: the page's scenes are made once.
        for (int round = -1; round < rounds; ++round) {
            QMetaObject::invokeMethod(window, "changeTab", Q_ARG(QVariant, 0));
            waitForFrame(window);
            QElapsedTimer clock;
            clock.start();
            QMetaObject::invokeMethod(window, "changeTab", Q_ARG(QVariant, 5));
            waitForFrame(window);
            if (round >= 0)
                times.push_back(clock.nsecsElapsed() / 1e6);
        }
        return times;
    };
    const QDateTime now = HsClock::current().localDateTime();
    if (!HsHistorySeed::write(path, {}, {}))
        return false;
    const std::vector<double> emptyWeek = open(false);
    const std::vector<double> emptyMonth = open(true);
    if (!HsHistorySeed::writeYear(path, now, yearBlocks, yearAttempts))
        return false;
    const std::vector<double> yearWeek = open(false);
    const std::vector<double> yearMonth = open(true);
    std::printf("1. Statistics page, choosing it until drawn (%d rounds), min / median / max:\n", rounds);
    print("a year, this week", "ms", yearWeek, "an empty history, this week", emptyWeek);
    print("a year, last 30 days", "ms", yearMonth, "an empty history, last 30 days", emptyMonth);
    return true;
}

// 2. The server's cost per recorded attempt, on a year of history.
bool attemptCost()
{
    QTemporaryDir folder;
    const QString dir = folder.path() + QStringLiteral("/");
    const QDateTime now = HsClock::current().localDateTime();
    if (!HsHistorySeed::writeYear(HsHistoryDatabase::path(dir), now, yearBlocks, yearAttempts))
        return false;
    // The floor: SQLite's insert of the same rows into a copy of the same year.
    const QString floorPath = dir + QStringLiteral("floor.sqlite");
    if (!QFile::copy(HsHistoryDatabase::path(dir), floorPath))
        return false;

    HsServer server(nullptr, 0, dir);
    if (!server.start())
        return false;
    HsHistory* history = server.history();
    constexpr int sockets = 1000;
    constexpr int perSocket = HsHistory::maxAttemptsPerSecond;
    std::vector<double> serverCost;
    std::vector<double> floorCost;
    HsHistoryDatabase floor(floorPath, HsHistoryDatabase::Access::ReadWrite);
    for (int round = 0; round < rounds; ++round) {
        // Fresh sockets each round: each may report ten a second.
        std::vector<std::unique_ptr<QObject>> keys;
        for (int i = 0; i < sockets; ++i)
            keys.push_back(std::make_unique<QObject>());
        QElapsedTimer clock;
        clock.start();
        int recorded = 0;
        for (int n = 0; n < perSocket; ++n) {
            for (const auto& key : keys)
                recorded += history->recordAttempt(key.get(), QStringLiteral("site%1.example.org").arg(n), {}) ? 1 : 0;
        }
        history->waitForWriter();
        serverCost.push_back(clock.nsecsElapsed() / 1e6 / recorded);

        QSqlDatabase& db = floor.connection();
        clock.restart();
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO attempts (time, host, browser) VALUES (?, ?, ?)"));
        const qint64 time = HsClock::current().utcSecs();
        for (int n = 0; n < perSocket; ++n) {
            for (int i = 0; i < sockets; ++i) {
                insert.addBindValue(time);
                insert.addBindValue(QStringLiteral("site%1.example.org").arg(n));
                insert.addBindValue(QStringLiteral("other"));
                insert.exec();
            }
        }
        insert.finish();
        db.commit();
        floorCost.push_back(clock.nsecsElapsed() / 1e6 / (sockets * perSocket));
    }
    std::printf("2. Cost per recorded attempt, %d attempts a round (%d rounds), min / median / max:\n",
        sockets * perSocket, rounds);
    print("the server's handling and write", "ms", serverCost, "SQLite's batched insert", floorCost);
    return true;
}

// 3. Block commands' pushes to 50 extensions of the real server, with and without reports.
bool pushWhileReporting()
{
    constexpr int extensionCount = 50;
    constexpr int pushes = 40;
    ServerProcess server;
    if (!HsHistorySeed::writeYear(
            HsHistoryDatabase::path(server.dataFolder()), QDateTime::currentDateTime(), yearBlocks, yearAttempts)
        || !server.writeRulesFile(R"({"appMode": 0, "blockList": {"isWhite": false, "sites": ["a.example.org"]}, )"
                                  R"("intervalList": [], "unblockTime": 0})")
        || !server.start()) {
        std::fprintf(
            stderr, "history: the server did not start (port 40000 taken?)\n%s\n", qPrintable(server.output()));
        return false;
    }
    QWebSocket gui;
    std::vector<std::unique_ptr<QWebSocket>> extensions;
    std::vector<int> states(extensionCount, 0);
    int open = 0;
    for (int i = 0; i < extensionCount; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(socket.get(), &QWebSocket::connected, [&open, s = socket.get()] {
            s->sendTextMessage(QStringLiteral("extension"));
            ++open;
        });
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [&states, i](const QString& text) {
            // The answers to the reports are not pushes.
            if (!text.startsWith(QLatin1String("attemptsToday-")))
                ++states[i];
        });
        socket->open(QUrl(ServerProcess::url()));
        extensions.push_back(std::move(socket));
    }
    // A socket that says no hello is let go after a few seconds.
    QObject::connect(&gui, &QWebSocket::connected, [&gui] { gui.sendTextMessage(QStringLiteral("client")); });
    gui.open(QUrl(ServerProcess::url()));
    if (!spinUntil([&] { return open == extensionCount && gui.state() == QAbstractSocket::ConnectedState; })
        || !spinUntil([&] { return std::all_of(states.begin(), states.end(), [](int n) { return n >= 1; }); })) {
        std::fprintf(stderr, "history: the extensions did not connect\n");
        return false;
    }

    QTimer reports;
    int reportRound = 0;
    // Twenty a second from each extension, twice what is recorded.
    reports.setInterval(50);
    QObject::connect(&reports, &QTimer::timeout, [&] {
        for (const auto& extension : extensions)
            extension->sendTextMessage(QStringLiteral("attempt-site%1.example.org").arg(reportRound % 13));
        ++reportRound;
    });
    const auto measure = [&] {
        std::vector<double> times;
        for (int push = 0; push < pushes; ++push) {
            const std::vector<int> before = states;
            const qint64 end = push % 2 ? 0 : QDateTime::currentSecsSinceEpoch() + 3600;
            QElapsedTimer clock;
            clock.start();
            gui.sendTextMessage(QStringLiteral("block-%1").arg(end));
            if (!spinUntil([&] {
                    for (int i = 0; i < extensionCount; ++i) {
                        if (states[i] == before[i])
                            return false;
                    }
                    return true;
                })) {
                std::fprintf(stderr, "history: push %d (block-%lld) did not arrive\n", push, end);
                return std::vector<double>();
            }
            times.push_back(clock.nsecsElapsed() / 1e6);
            // Time for the reports between two pushes.
            QElapsedTimer pause;
            pause.start();
            spinUntil([&] { return pause.elapsed() >= 100; });
        }
        return times;
    };
    const std::vector<double> quiet = measure();
    reports.start();
    const std::vector<double> reporting = measure();
    reports.stop();
    gui.sendTextMessage(QStringLiteral("block-0"));
    server.stop();
    if (quiet.empty() || reporting.empty()) {
        std::fprintf(stderr, "history: a push did not reach every extension\n");
        return false;
    }
    std::printf("3. Block command until all %d extensions have the push (%d pushes), min / median / max:\n",
        extensionCount, pushes);
    print("reporting 1 000 pages a second", "ms", reporting, "with no reports", quiet);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const HsThrowawayHome home;
    if (!home.isValid())
        return 1;
    QGuiApplication app(argc, argv);
    std::printf("History bench: a year of %d blocks and %d attempts\n", yearBlocks, yearAttempts);
    if (!pageOpening() || !attemptCost() || !pushWhileReporting())
        return 1;
    return 0;
}
