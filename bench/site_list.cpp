// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The site list page of the settings window with block lists of 10 to 100 000 sites: the time
// from choosing the page until its rows are drawn, to add a row and type an address into it, to
// scroll to the middle of the list, and to save, over a few rounds, beside the same figures with
// 10 sites. The server link points at a closed port: saving builds the block list and its
// command but sends nothing.

#include "benchfigures.h"
#include "hsserverlink.h"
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

QJsonObject blockList(int count)
{
    QJsonArray sites;
    for (int i = 0; i < count; ++i)
        sites.append(QStringLiteral("site%1.example.com").arg(i));
    return QJsonObject { { QStringLiteral("isWhite"), false }, { QStringLiteral("sites"), sites } };
}

class Bench {
public:
    Bench(QObject* window, HsServerLink* link)
        : m_window(qobject_cast<QQuickWindow*>(window))
        , m_settings(window)
        , m_link(link)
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

    // Each figure's milliseconds, one per round.
    struct Figures {
        int count = 0;
        int rows = 0;
        std::vector<double> open, add, key, drawnKey, scroll, save;
    };

    Figures run(int count)
    {
        Figures figures;
        figures.count = count;
        for (int round = 0; round < rounds; ++round) {
            // A fresh list each round: the previous round's save added a site.
            changeTab(0);
            waitForFrame(m_window);
            m_link->set_blockList(blockList(count));
            figures.open.push_back(open());
            double slowestKey = 0;
            double slowestDrawnKey = 0;
            figures.add.push_back(addAndType(&slowestKey, &slowestDrawnKey));
            figures.key.push_back(slowestKey);
            figures.drawnKey.push_back(slowestDrawnKey);
            figures.scroll.push_back(scrollToMiddle());
            figures.save.push_back(save());
        }
        figures.rows = m_pane->property("rows").value<QObject*>()->property("count").toInt();
        return figures;
    }

private:
    QQuickWindow* m_window = nullptr;
    QObject* m_settings = nullptr;
    HsServerLink* m_link = nullptr;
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
    Bench bench(window, services.serverLink());
    if (!bench.valid())
        return 1;
    waitForFrame(qobject_cast<QQuickWindow*>(window));

    std::printf("Site list page, milliseconds, min / median / max of %d rounds: open, add a row, scroll to\n"
                "the middle and save until drawn; of the 16 keys typed into the new row the slowest to\n"
                "handle and the slowest until drawn. The same page with 10 sites is the baseline.\n\n",
        rounds);
    // The first rounds also load what the page draws with (scenes, glyphs): not measured.
    bench.run(10);
    std::vector<Bench::Figures> sizes;
    for (const int count : { 10, 1000, 10000, 100000 })
        sizes.push_back(bench.run(count));
    printBenchHeader("sites: figure", "this list", "10 sites");
    const Bench::Figures& baseline = sizes.front();
    for (const Bench::Figures& size : sizes) {
        const std::pair<const char*, std::vector<double> Bench::Figures::*> figures[] = {
            { "open", &Bench::Figures::open },
            { "add a row", &Bench::Figures::add },
            { "slowest key", &Bench::Figures::key },
            { "key until drawn", &Bench::Figures::drawnKey },
            { "scroll to the middle", &Bench::Figures::scroll },
            { "save", &Bench::Figures::save },
        };
        for (const auto& [name, figure] : figures) {
            const QByteArray label = QByteArray::number(size.count) + ": " + name;
            printBenchRow(label.constData(), BenchSpread::of(size.*figure), BenchSpread::of(baseline.*figure), "%.1f");
        }
        if (size.rows != size.count + 1)
            std::printf("  %d rows after the save instead of %d\n", size.rows, size.count + 1);
    }
    std::printf("\naims at 100 000 sites: open under 150 ms, save under 100 ms\n");
    delete window;
    return 0;
}
