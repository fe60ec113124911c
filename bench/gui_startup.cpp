// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up and idle cost of the real hushwell GUI beside a minimal Qt Quick window (one
// Rectangle) measured in the same run: time from process start to the first frame on screen,
// memory after 5 s, and processor time and frames drawn while idle from 5 s to 15 s. Then the
// GUI's memory through a day in the tray: with the settings window open (the settings button
// pressed), after it was closed, and with the main window closed to the tray.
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
    view.show();
    return app.exec();
}

struct Sample {
    double firstFrameMs = -1;
    double rssMb = -1;
    double idleCpuPercent = -1;
    int idleFrames = -1;
    // The tray sequence, -1 where it could not be run.
    double settingsOpenMb = -1;
    double settingsClosedMb = -1;
    double trayMb = -1;
};

// Milliseconds to let each step of the tray sequence settle before it is measured.
constexpr int settingsOpenMs = 3000;
constexpr int settingsClosedMs = 4000;
constexpr int trayMs = 6000;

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
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    xcb_disconnect(connection);
    return true;
}

QByteArray readProc(qint64 pid, const char* file)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
}

double rssMb(qint64 pid)
{
    for (const QByteArray& line : readProc(pid, "status").split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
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
    {
        m_env = QProcessEnvironment::systemEnvironment();
        const QString root = m_home.path();
        for (const char* folder : { "home", "data", "config/autostart", "tmp" })
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        m_env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_env.insert(QStringLiteral("QT_LOGGING_RULES"), QLatin1String(renderLog));
    }

    ~Run()
    {
        for (QProcess* process : { &m_process, &m_server, &m_tray }) {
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

    // Opens the settings window with the main window's settings button, closes it, then closes
    // the main window to the tray, measuring after each step.
    void measureTray(Sample& sample)
    {
        const qint64 pid = m_process.processId();
        const quint32 main = windowOfWidth(pid, 363);
        if (!main)
            return;
        // No window manager: the main window lies at the top left; the button sits 20 px in
        // from its bottom left corner.
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("38"), QStringLiteral("310"), QStringLiteral("click"),
            QStringLiteral("1") });
        settle(settingsOpenMs);
        const quint32 settings = windowOfWidth(pid, 750);
        if (!settings)
            return;
        sample.settingsOpenMb = rssMb(pid);
        closeWindow(settings);
        settle(settingsClosedMs);
        sample.settingsClosedMb = rssMb(pid);
        closeWindow(main);
        settle(trayMs);
        // Without a tray host the window is minimised instead, which says nothing of the tray.
        if (windowOfWidth(pid, 363) == 0)
            sample.trayMb = rssMb(pid);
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
                sample.rssMb = rssMb(m_process.processId());
            }
        }
        if (ticksAtIdleStart >= 0 && m_process.state() != QProcess::NotRunning) {
            const double seconds = (clock.elapsed() - idleFromMs) / 1000.0;
            const long ticks = cpuTicks(m_process.processId()) - ticksAtIdleStart;
            sample.idleCpuPercent = 100.0 * double(ticks) / double(sysconf(_SC_CLK_TCK)) / seconds;
            sample.idleFrames = frames - framesAtIdleStart;
        }
        if (m_gui && m_trayHost && m_process.state() != QProcess::NotRunning)
            measureTray(sample);
        return sample;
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
    QProcessEnvironment m_env;
    QProcess m_process;
    QProcess m_server;
    QProcess m_tray;
    bool m_trayHost = false;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Column {
    std::vector<double> firstFrame, rss, cpu, idleFrames, settingsOpen, settingsClosed, tray;

    void add(const Sample& sample)
    {
        firstFrame.push_back(sample.firstFrameMs);
        rss.push_back(sample.rssMb);
        cpu.push_back(sample.idleCpuPercent);
        idleFrames.push_back(sample.idleFrames);
        // Steps that could not be run are left out.
        for (const auto& [value, values] : { std::pair { sample.settingsOpenMb, &settingsOpen },
                 std::pair { sample.settingsClosedMb, &settingsClosed }, std::pair { sample.trayMb, &tray } }) {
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
        std::printf("%3d  %15.1f ms  %17.1f ms\n", i + 1, minimalSample.firstFrameMs, guiSample.firstFrameMs);
    }

    const double minimalFrame = median(minimal.firstFrame);
    const double guiFrame = median(hushwell.firstFrame);
    std::printf("\nmedian of %d starts          minimal    hushwell    ratio\n", runs);
    std::printf("start to first frame      %8.1f ms %8.1f ms   %5.2fx  (aim: 1.5x or less)\n", minimalFrame, guiFrame,
        guiFrame / minimalFrame);
    std::printf("memory (RSS) after 5 s    %8.1f MB %8.1f MB   %5.2fx\n", median(minimal.rss), median(hushwell.rss),
        median(hushwell.rss) / median(minimal.rss));
    std::printf("idle processor, 5-15 s    %8.2f %%  %8.2f %%           (aim: below 0.5 %% of one core)\n",
        median(minimal.cpu), median(hushwell.cpu));
    std::printf("frames drawn while idle   %8.0f    %8.0f\n", median(minimal.idleFrames), median(hushwell.idleFrames));
    const double minimalRss = median(minimal.rss);
    const auto trayLine = [minimalRss](const char* what, const std::vector<double>& values, const char* aim) {
        if (values.empty()) {
            std::printf("%-25s           not measured\n", what);
            return;
        }
        const double rss = median(values);
        std::printf("%-25s           %8.1f MB   %5.2fx%s\n", what, rss, rss / minimalRss, aim);
    };
    trayLine("settings window open", hushwell.settingsOpen, "");
    trayLine("settings window closed", hushwell.settingsClosed, "");
    trayLine("hidden in the tray", hushwell.tray, "  (aim: 1.2x or less)");
    return 0;
}
