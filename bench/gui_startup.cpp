// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up and idle cost of the real hushwell GUI beside a minimal Qt Quick window (one
// Rectangle) measured in the same run: time from process start to the first frame on screen,
// memory after 5 s, and processor time and frames drawn while idle from 5 s to 15 s. Then the
// GUI's memory through a day in the tray: with the settings window open (the settings button
// pressed), after it was closed, and with the main window closed to the tray. Each of these
// states is looked for on the X server (the window shown, or no longer shown) before it is
// measured; a run that does not reach one says so and leaves its figures out. Every figure is
// printed as min / median / max of the starts, beside the one-Rectangle window's, with the
// ratio of the medians; memory as resident (RSS) and proportional (PSS) size.
//
// The GUI runs as in a user's session, in a throw-away home with a real hushwell-server that
// holds one site, so that it shows the Timer page. Needs an X display and port 40000 free, and
// for the tray figures xdotool and a tray host (trayer), which it starts itself:
//   unshare -rn sh -c 'ip link set lo up && xvfb-run -a build/bench/gui_startup'
// A frame counts when Qt's render loop reports it drawn and swapped (its timing log). Windows
// are closed as a window manager's close button does (WM_DELETE_WINDOW): there is none here.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>
#include <xcb/xcb.h>

#include "benchfigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int idleFromMs = 5000;
constexpr int idleToMs = 15000;
const char* const renderLog = "qt.scenegraph.time.renderloop.debug=true";

// The one-Rectangle window, run as a child process of this program.
int runMinimalWindow(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { width: 363; height: 348; color: \"white\" }", QUrl());
    view.setContent(QUrl(), &component, component.create());
    // Beside the GUI it stands clear of the GUI's windows, which lie at the top left.
    if (QCoreApplication::arguments().contains(QStringLiteral("--beside")))
        view.setPosition(800, 400);
    view.show();
    return app.exec();
}

// Resident and proportional set size, -1 where not measured.
struct Memory {
    double rssMb = -1;
    double pssMb = -1;
};

struct Sample {
    double firstFrameMs = -1;
    Memory memory;
    double idleCpuPercent = -1;
    int idleFrames = -1;
    // The tray sequence, left unmeasured from the first state it did not reach.
    Memory settingsOpen;
    Memory settingsClosed;
    Memory tray;
    // The one-Rectangle window's, running beside the GUI, at the same moments: shared pages count
    // for both alike, whatever else runs on the machine.
    Memory besideOpen;
    Memory besideClosed;
    Memory besideTray;
    QString unreached;
};

// Milliseconds to let each step of the tray sequence settle before it is measured.
constexpr int settingsOpenMs = 3000;
constexpr int settingsClosedMs = 4000;
constexpr int trayMs = 6000;
// How long a state may take to show on the X server.
constexpr int stateTimeoutMs = 5000;

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The process's shown window of that width, 0 when there is none.
quint32 windowOfWidth(qint64 pid, int width)
{
    const QStringList windows = xdotool(
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid) })
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& window : windows) {
        const QString geometry = xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window });
        if (geometry.contains(QStringLiteral("WIDTH=%1\n").arg(width)))
            return window.toUInt();
    }
    return 0;
}

// Whether the window is mapped and so shown (no window manager stands in between here).
bool isShown(quint32 window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool shown = false;
    if (connection && !xcb_connection_has_error(connection)) {
        xcb_get_window_attributes_reply_t* reply
            = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
    }
    xcb_disconnect(connection);
    return shown;
}

// What a window manager's close button sends.
bool closeWindow(quint32 window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so that the server has taken the request before the connection goes: sent and
    // disconnected at once, it was often lost, and the window stayed open.
    xcb_generic_error_t* error = xcb_request_check(connection,
        xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event)));
    const bool sent = !error;
    free(error);
    xcb_disconnect(connection);
    return sent;
}

QByteArray readProc(qint64 pid, const char* file)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
}

double fieldMb(const QByteArray& text, const QByteArray& field)
{
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

Memory memoryOf(qint64 pid)
{
    return { fieldMb(readProc(pid, "status"), "VmRSS:"), fieldMb(readProc(pid, "smaps_rollup"), "Pss:") };
}

// User and system time in clock ticks.
long cpuTicks(qint64 pid)
{
    const QByteArray stat = readProc(pid, "stat");
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLong() + fields.at(12).toLong() : -1;
}

bool portInUse(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    return probe.waitForConnected(300);
}

class Run {
public:
    explicit Run(bool gui)
        : m_gui(gui)
        , m_env(environmentIn(m_home.path()))
    { }

    // A home of its own in `root`, so that no caches (the graphics driver's compiled shaders
    // among them) carry over from another program or run.
    static QProcessEnvironment environmentIn(const QString& root)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* folder : { "home", "data", "config/autostart", "tmp" })
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QLatin1String(renderLog));
        return env;
    }

    ~Run()
    {
        for (QProcess* process : { &m_process, &m_beside, &m_server, &m_tray }) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    bool startServer(const QString& serverBinary)
    {
        // The session starts the server, not the GUI; it holds one site.
        QFile entry(m_home.path() + QStringLiteral("/config/autostart/Hushwell-server.desktop"));
        if (!entry.open(QIODevice::WriteOnly))
            return false;
        entry.write("[Desktop Entry]\nType=Application\nName=Hushwell-server\nExec=" + serverBinary.toUtf8() + "\n");
        entry.close();
        QDir().mkpath(m_home.path() + QStringLiteral("/data/Corvantis/Hushwell"));
        QFile rules(m_home.path() + QStringLiteral("/data/Corvantis/Hushwell/hushwell-server.json"));
        if (!rules.open(QIODevice::WriteOnly))
            return false;
        rules.write(R"({"appMode": 0, "unblockTime": 0, "intervalList": [],
            "blockList": {"isWhite": false, "sites": ["news.example.org"]}})");
        rules.close();
        m_server.setProcessEnvironment(m_env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(serverBinary, {});
        QElapsedTimer timer;
        timer.start();
        while (!portInUse(40000)) {
            if (m_server.state() == QProcess::NotRunning || timer.elapsed() > 10000)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    // Lets the GUI run for `ms`, reading its output away: it must never block on a full pipe.
    void settle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(50);
            m_process.readAll();
        }
    }

    // Lets the GUI run until `reached` holds, at most `ms`; whether it held.
    template <typename Reached> bool settleUntil(Reached reached, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!reached()) {
            if (timer.elapsed() > ms || m_process.state() == QProcess::NotRunning)
                return false;
            settle(50);
        }
        return true;
    }

    // Opens the settings window with the main window's settings button, closes it, then closes
    // the main window to the tray, measuring in each state once it is seen on the X server.
    void measureTray(Sample& sample)
    {
        const qint64 pid = m_process.processId();
        const qint64 beside = m_beside.processId();
        const quint32 main = windowOfWidth(pid, 363);
        if (!main) {
            sample.unreached = QStringLiteral("the main window was not shown");
            return;
        }
        // No window manager: the main window lies at the top left; the button sits 20 px in
        // from its bottom left corner.
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("38"), QStringLiteral("310"), QStringLiteral("click"),
            QStringLiteral("1") });
        quint32 settings = 0;
        if (!settleUntil([&] { return (settings = windowOfWidth(pid, 750)) != 0; }, stateTimeoutMs)) {
            sample.unreached = QStringLiteral("the settings window did not open");
            return;
        }
        settle(settingsOpenMs);
        sample.settingsOpen = memoryOf(pid);
        sample.besideOpen = memoryOf(beside);
        closeWindow(settings);
        if (!settleUntil([&] { return !isShown(settings); }, stateTimeoutMs)) {
            sample.unreached = QStringLiteral("the settings window was still shown after its close request");
            return;
        }
        settle(settingsClosedMs);
        sample.settingsClosed = memoryOf(pid);
        sample.besideClosed = memoryOf(beside);
        closeWindow(main);
        // Without a tray host the window is minimised instead, which says nothing of the tray.
        if (!settleUntil([&] { return !isShown(main); }, stateTimeoutMs)) {
            sample.unreached = QStringLiteral("the main window was still shown after its close request");
            return;
        }
        settle(trayMs);
        if (isShown(main) || m_process.state() == QProcess::NotRunning) {
            sample.unreached = QStringLiteral("the main window came back from the tray");
            return;
        }
        sample.tray = memoryOf(pid);
        sample.besideTray = memoryOf(beside);
    }

    Sample measure(const QString& program, const QStringList& arguments)
    {
        Sample sample;
        m_process.setProcessEnvironment(m_env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        m_process.start(program, arguments);
        int frames = 0;
        int framesAtIdleStart = 0;
        long ticksAtIdleStart = -1;
        QByteArray pending;
        while (clock.elapsed() < idleToMs && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(5);
            pending += m_process.readAll();
            int newline;
            while ((newline = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(newline);
                pending.remove(0, newline + 1);
                if (!line.contains("rendered"))
                    continue;
                if (++frames == 1)
                    sample.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
            }
            if (ticksAtIdleStart < 0 && clock.elapsed() >= idleFromMs) {
                ticksAtIdleStart = cpuTicks(m_process.processId());
                framesAtIdleStart = frames;
                sample.memory = memoryOf(m_process.processId());
            }
        }
        if (ticksAtIdleStart >= 0 && m_process.state() != QProcess::NotRunning) {
            const double seconds = (clock.elapsed() - idleFromMs) / 1000.0;
            const long ticks = cpuTicks(m_process.processId()) - ticksAtIdleStart;
            sample.idleCpuPercent = 100.0 * double(ticks) / double(sysconf(_SC_CLK_TCK)) / seconds;
            sample.idleFrames = frames - framesAtIdleStart;
        }
        if (m_gui && m_trayHost && m_process.state() != QProcess::NotRunning && startBeside())
            measureTray(sample);
        return sample;
    }

    // The one-Rectangle window beside the GUI for the tray sequence, given as long as its own
    // figures were given to settle; false when it does not draw.
    bool startBeside()
    {
        m_beside.setProcessEnvironment(environmentIn(m_besideHome.path()));
        m_beside.setProcessChannelMode(QProcess::MergedChannels);
        m_beside.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--minimal-window"), QStringLiteral("--beside") });
        QElapsedTimer clock;
        clock.start();
        bool drawn = false;
        while (clock.elapsed() < idleFromMs && m_beside.state() != QProcess::NotRunning) {
            m_beside.waitForReadyRead(20);
            drawn = drawn || m_beside.readAll().contains("rendered");
            settle(0);
        }
        return drawn && m_beside.state() == QProcess::Running;
    }

    // The tray host the tray sequence needs; false when there is none to start.
    bool startTrayHost()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            return false;
        m_tray.start(QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
                QStringLiteral("200"), QStringLiteral("--height"), QStringLiteral("32") });
        m_trayHost = m_tray.waitForStarted(5000);
        // Until it has claimed the tray.
        QThread::msleep(800);
        return m_trayHost;
    }

    bool gui() const { return m_gui; }

private:
    bool m_gui;
    QTemporaryDir m_home;
    QTemporaryDir m_besideHome;
    QProcessEnvironment m_env;
    QProcess m_process;
    QProcess m_beside;
    QProcess m_server;
    QProcess m_tray;
    bool m_trayHost = false;
};

struct Column {
    std::vector<double> firstFrame, cpu, idleFrames;
    std::vector<double> rss, pss, settingsOpenRss, settingsOpenPss, settingsClosedRss, settingsClosedPss, trayRss,
        trayPss;
    std::vector<double> besideOpenRss, besideOpenPss, besideClosedRss, besideClosedPss, besideTrayRss, besideTrayPss;

    void add(const Sample& sample)
    {
        // What could not be measured is left out.
        for (const auto& [value, values] :
            { std::pair { sample.firstFrameMs, &firstFrame }, std::pair { sample.idleCpuPercent, &cpu },
                std::pair { double(sample.idleFrames), &idleFrames }, std::pair { sample.memory.rssMb, &rss },
                std::pair { sample.memory.pssMb, &pss }, std::pair { sample.settingsOpen.rssMb, &settingsOpenRss },
                std::pair { sample.settingsOpen.pssMb, &settingsOpenPss },
                std::pair { sample.settingsClosed.rssMb, &settingsClosedRss },
                std::pair { sample.settingsClosed.pssMb, &settingsClosedPss },
                std::pair { sample.tray.rssMb, &trayRss }, std::pair { sample.tray.pssMb, &trayPss },
                std::pair { sample.besideOpen.rssMb, &besideOpenRss },
                std::pair { sample.besideOpen.pssMb, &besideOpenPss },
                std::pair { sample.besideClosed.rssMb, &besideClosedRss },
                std::pair { sample.besideClosed.pssMb, &besideClosedPss },
                std::pair { sample.besideTray.rssMb, &besideTrayRss },
                std::pair { sample.besideTray.pssMb, &besideTrayPss } }) {
            if (value >= 0)
                values->push_back(value);
        }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--minimal-window") == 0)
            return runMinimalWindow(argc, argv);
    }

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Start-up and idle cost of hushwell beside a minimal Qt Quick window."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Starts of each program (default 5)."),
        QStringLiteral("n"), QStringLiteral("5"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "gui_startup: needs an X display (xvfb-run -a)\n");
        return 2;
    }
    if (portInUse(40000)) {
        std::fprintf(stderr, "gui_startup: port 40000 is in use; run it in a network namespace of its own\n");
        return 2;
    }

    const QString gui = QStringLiteral(HUSHWELL_GUI_BIN);
    const QString server = QStringLiteral(HUSHWELL_SERVER_BIN);
    Column minimal;
    Column hushwell;
    std::printf("run  minimal first frame  hushwell first frame\n");
    for (int i = 0; i < runs; ++i) {
        Sample minimalSample;
        {
            Run run(false);
            minimalSample
                = run.measure(QCoreApplication::applicationFilePath(), { QStringLiteral("--minimal-window") });
        }
        Sample guiSample;
        {
            Run run(true);
            if (!run.startServer(server)) {
                std::fprintf(stderr, "gui_startup: hushwell-server did not start\n");
                return 1;
            }
            if (!run.startTrayHost() && i == 0)
                std::fprintf(stderr, "gui_startup: no trayer or xdotool: the tray figures are left out\n");
            guiSample = run.measure(gui, {});
        }
        minimal.add(minimalSample);
        hushwell.add(guiSample);
        std::printf("%3d  %15.1f ms  %17.1f ms%s\n", i + 1, minimalSample.firstFrameMs, guiSample.firstFrameMs,
            guiSample.unreached.isEmpty()
                ? ""
                : qPrintable(QStringLiteral("  (%1: not measured from there on)").arg(guiSample.unreached)));
        std::fflush(stdout);
    }

    std::printf("\n%d starts of each, min / median / max; the one-Rectangle window is the baseline\n\n", runs);
    printBenchHeader("figure", "hushwell", "one Rectangle");
    const auto row
        = [](const char* label, const std::vector<double>& figure, const std::vector<double>& baseline,
              const char* format) { printBenchRow(label, BenchSpread::of(figure), BenchSpread::of(baseline), format); };
    row("start to first frame, ms", hushwell.firstFrame, minimal.firstFrame, "%.1f");
    row("RSS after 5 s, MB", hushwell.rss, minimal.rss, "%.1f");
    row("PSS after 5 s, MB", hushwell.pss, minimal.pss, "%.1f");
    row("idle processor 5-15 s, %", hushwell.cpu, minimal.cpu, "%.2f");
    row("frames drawn while idle", hushwell.idleFrames, minimal.idleFrames, "%.0f");
    std::printf("\nthe GUI through the tray sequence; the one-Rectangle window beside it, measured at the same\n"
                "moments, is the baseline\n\n");
    printBenchHeader("figure", "hushwell", "one Rectangle beside it");
    row("RSS, settings open, MB", hushwell.settingsOpenRss, hushwell.besideOpenRss, "%.1f");
    row("PSS, settings open, MB", hushwell.settingsOpenPss, hushwell.besideOpenPss, "%.1f");
    row("RSS, settings closed, MB", hushwell.settingsClosedRss, hushwell.besideClosedRss, "%.1f");
    row("PSS, settings closed, MB", hushwell.settingsClosedPss, hushwell.besideClosedPss, "%.1f");
    row("RSS, in the tray, MB", hushwell.trayRss, hushwell.besideTrayRss, "%.1f");
    row("PSS, in the tray, MB", hushwell.trayPss, hushwell.besideTrayPss, "%.1f");
    std::printf("\naims: first frame 1.5x or less; idle processor below 0.5 %% of one core; in the tray 1.2x or "
                "less, RSS and PSS\n");
    return 0;
}
