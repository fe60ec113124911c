// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The site list page of the settings window with block lists of 10, 1 000 and 10 000 sites:
// the time from choosing the page until its rows are drawn, to add a row and type an address
// into it, to scroll to the middle of the list, and to save, each the median of a few rounds. The server link points at
// a closed port: saving builds and compares the block list but sends nothing.

#include "hsclientmanager.h"
#include "hsservices.h"
#include "hsthrowawayhome.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int rounds = 5;

// Runs the event loop until the window has drawn a frame after this call.
void waitForFrame(QQuickWindow* window)
{
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QJsonObject blockList(int count)
{
    QJsonArray sites;
    for (int i = 0; i < count; ++i)
        sites.append(QStringLiteral("site%1.example.com").arg(i));
    return QJsonObject { { QStringLiteral("isWhite"), false }, { QStringLiteral("sites"), sites } };
}

class Bench {
public:
    Bench(QObject* window, HsClientManager* clientManager)
        : m_window(qobject_cast<QQuickWindow*>(window))
        , m_settings(window)
        , m_clientManager(clientManager)
        , m_pane(window->findChild<QQuickItem*>(QStringLiteral("siteListPane")))
    { }

    bool valid() const { return m_window && m_pane; }

    void changeTab(int tab) { QMetaObject::invokeMethod(m_settings, "changeTab", Q_ARG(QVariant, tab)); }

    void call(const char* function) { QMetaObject::invokeMethod(m_pane, function); }

    double elapsedUntilFrame(const QElapsedTimer& clock)
    {
        waitForFrame(m_window);
        return clock.nsecsElapsed() / 1e6;
    }

    // Mode page, then the site list: init() loads the rows and the view makes what shows.
    double open()
    {
        changeTab(0);
        waitForFrame(m_window);
        QElapsedTimer clock;
        clock.start();
        changeTab(2);
        return elapsedUntilFrame(clock);
    }

    // The add button's work until drawn, then one key at a time, each drawn before the next.
    // For the keys: the slowest handling of one key (events, bindings, the page's script) and
    // the slowest until its frame was drawn.
    double addAndType(double* slowestHandling, double* slowestDrawn)
    {
        QElapsedTimer clock;
        clock.start();
        call("addRow");
        const double added = elapsedUntilFrame(clock);
        *slowestHandling = 0;
        *slowestDrawn = 0;
        for (const char key : QByteArray("news.example.org")) {
            QElapsedTimer keyClock;
            keyClock.start();
            QTest::keyClick(m_window, key);
            *slowestHandling = std::max(*slowestHandling, keyClock.nsecsElapsed() / 1e6);
            *slowestDrawn = std::max(*slowestDrawn, elapsedUntilFrame(keyClock));
        }
        return added;
    }

    double scrollToMiddle()
    {
        QObject* list = m_pane->property("list").value<QObject*>();
        const int count = list->property("count").toInt();
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, count / 2), Q_ARG(int, 0));
        return elapsedUntilFrame(clock);
    }

    double save()
    {
        QElapsedTimer clock;
        clock.start();
        call("save");
        return elapsedUntilFrame(clock);
    }

    void run(int count)
    {
        std::vector<double> opens, adds, keys, drawnKeys, scrolls, saves;
        for (int round = 0; round < rounds; ++round) {
            // A fresh list each round: the previous round's save added a site.
            changeTab(0);
            waitForFrame(m_window);
            m_clientManager->set_blockList(blockList(count));
            opens.push_back(open());
            double slowestKey = 0;
            double slowestDrawnKey = 0;
            adds.push_back(addAndType(&slowestKey, &slowestDrawnKey));
            keys.push_back(slowestKey);
            drawnKeys.push_back(slowestDrawnKey);
            scrolls.push_back(scrollToMiddle());
            saves.push_back(save());
        }
        const int rows = m_pane->property("rows").value<QObject*>()->property("count").toInt();
        std::printf("%8d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8d\n", count, median(opens), median(adds), median(keys),
            median(drawnKeys), median(scrolls), median(saves), rows);
        m_results.push_back({ count, median(opens), median(adds), median(keys), median(scrolls), median(saves) });
    }

    struct Result {
        int count;
        double open, add, key, scroll, save;
    };
    std::vector<Result> m_results;

private:
    QQuickWindow* m_window = nullptr;
    QObject* m_settings = nullptr;
    HsClientManager* m_clientManager = nullptr;
    QQuickItem* m_pane = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    // The settings service writes its file.
    const HsThrowawayHome home;
    if (!home.isValid())
        return 1;
    QGuiApplication app(argc, argv);

    // Nothing listens on port 1: the link stays down and never touches the real server's port;
    // no server program is started and no browser looked for.
    const HsServices services({ QUrl(QStringLiteral("ws://localhost:1")), QString(), QList<HsBrowserEntry>() });
    QQmlEngine engine;
    services.publish(&engine);

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qml/Settings/HsSettingsMain.qml")));
    QObject* window = component.create();
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QMetaObject::invokeMethod(window, "showHide");
    Bench bench(window, services.clientManager());
    if (!bench.valid())
        return 1;
    waitForFrame(qobject_cast<QQuickWindow*>(window));

    std::printf("Site list page, milliseconds (median of %d rounds): open, add a row, scroll to the middle\n"
                "and save until drawn; of the 16 keys typed into the new row the slowest to handle and\n"
                "the slowest until drawn\n",
        rounds);
    std::printf(
        "%8s %8s %8s %8s %8s %8s %8s %8s\n", "sites", "open", "add", "key", "key+draw", "scroll", "save", "rows");
    for (const int count : { 10, 1000, 10000 })
        bench.run(count);

    const auto& small = bench.m_results[1];
    const auto& large = bench.m_results[2];
    std::printf("From 1 000 to 10 000 sites (10x): open %.1fx, add %.1fx, key %.1fx, scroll %.1fx, save %.1fx\n",
        large.open / small.open, large.add / small.add, large.key / small.key, large.scroll / small.scroll,
        large.save / small.save);
    delete window;
    return 0;
}
