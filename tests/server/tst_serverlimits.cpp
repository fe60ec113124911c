// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What one local peer can cost the real hushwell-server: huge or deeply nested messages, a socket
// that never reads, a crowd of connections that never say a hello. Each time the server's memory
// stays bounded and the next GUI is served.
#include "eventwait.h"
#include "serverprocess.h"
#include "wspeer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {
#ifdef HUSHWELL_SANITIZE
// The sanitizers' shadow memory and quarantine come on top.
constexpr qint64 memoryFactor = 4;
#else
constexpr qint64 memoryFactor = 1;
#endif
// What the server lets one peer leave unread before it closes the connection.
constexpr qint64 unsentLimitMb = 64;

// The server's peak resident memory in MB, -1 when it cannot be read.
qint64 peakMemoryMb(const ServerProcess& server)
{
    const qint64 kb = server.memoryKb("VmHWM");
    return kb < 0 ? -1 : kb / 1024;
}

// The CPU time the process has used so far, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may itself hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

QString sitesList(int sites, int siteBytes, const QString& tag)
{
    QJsonArray list;
    for (int n = 0; n < sites; ++n)
        list.append(tag + QString(siteBytes, QLatin1Char('a' + n % 26)));
    return QString::fromUtf8(QJsonDocument(QJsonObject { { "isWhite", false }, { "sites", list } }).toJson());
}

// A GUI that says its hello and gets the full state: the server still serves.
QString stateForNewGui(int timeoutMs = 5000)
{
    WsPeer gui;
    if (!gui.open(ServerProcess::url(), timeoutMs))
        return QStringLiteral("<no connection>");
    gui.send(QStringLiteral("client"));
    return gui.waitForTexts(2, timeoutMs) ? gui.texts().first() : QStringLiteral("<no reply>");
}

// A masked client frame, as clients must send.
QByteArray clientFrame(int opCode, bool fin, const QByteArray& payload)
{
    const char mask[4] = { 0x11, 0x22, 0x33, 0x44 };
    QByteArray frame;
    frame += char((fin ? 0x80 : 0) | opCode);
    if (payload.size() < 126) {
        frame += char(0x80 | payload.size());
    } else if (payload.size() <= 0xFFFF) {
        frame += char(0x80 | 126);
        frame += char(payload.size() >> 8);
        frame += char(payload.size() & 0xFF);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((quint64(payload.size()) >> shift) & 0xFF);
    }
    frame.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame += char(payload.at(i) ^ mask[i % 4]);
    return frame;
}

// A peer over a bare TCP socket that says its hello and then never reads again.
class StalledPeer {
public:
    bool open(const QByteArray& hello = "extension", const QByteArray& origin = QByteArray())
    {
        m_socket.setReadBufferSize(4096);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), 40000);
        if (!m_socket.waitForConnected(3000))
            return false;
        m_socket.write("GET / HTTP/1.1\r\nHost: localhost:40000\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
            + (origin.isEmpty() ? QByteArray() : "Origin: " + origin + "\r\n") + "\r\n");
        QByteArray response;
        // Only the response is read, a byte at a time, so that nothing of what follows is.
        while (!response.contains("\r\n\r\n")) {
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(3000))
                return false;
            response += m_socket.read(1);
        }
        if (!response.startsWith("HTTP/1.1 101"))
            return false;
        if (hello.isEmpty())
            return true;
        m_socket.write(clientFrame(0x1, true, hello));
        return m_socket.waitForBytesWritten(3000);
    }
    QTcpSocket& socket() { return m_socket; }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
};

// A block list of about `megabytes` MB, each site different from the last call's.
QString bigBlockList(int megabytes, const QString& tag)
{
    return QStringLiteral("blockList-") + sitesList(megabytes * 16, 64 * 1024 - 40, tag);
}
} // namespace

class TestServerLimits : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> server;

    qint64 serverPid() { return server->process().processId(); }

private slots:
    void initTestCase()
    {
        // The flood below opens a few hundred sockets from this process.
        rlimit limit {};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
    void cleanup() { server.reset(); }

    void oversizedAndNestedMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("dropsConnection");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<bool>("stored");

        const int megabyte = 1024 * 1024;
        QJsonArray intervals;
        for (int n = 0; n < 4001; ++n)
            intervals.append(QJsonObject { { "start", n }, { "end", n + 1 }, { "days", "1" } });
        const QString tooManyIntervals
            = QStringLiteral("intervals-") + QString::fromUtf8(QJsonDocument(intervals).toJson(QJsonDocument::Compact));

        QTest::newRow("intervals beyond the message limit") << QStringLiteral("intervals-[")
                + QStringLiteral(R"({"start":1,"end":2,"days":"1"},)").repeated(600000)
                + QStringLiteral("{}]") << true << QString() << false;
        QTest::newRow("block list beyond the message limit")
            << QStringLiteral("blockList-") + sitesList(17, megabyte, QString()) << true << QString() << false;
        QTest::newRow("more intervals than allowed")
            << tooManyIntervals << false << QStringLiteral("Refused a command: 4001 intervals") << false;
        // Two bytes a site here, seventeen in the file.
        QTest::newRow("block list too large for the file")
            << QStringLiteral(R"(blockList-{"sites":[)") + QStringLiteral(R"("",)").repeated(3000000)
                + QStringLiteral(R"(""]})")
            << false << QStringLiteral("Refused a command: the rules would take") << false;
        // A real list is two levels deep; deeper ones are refused before their Indented text,
        // thousands of times their size, is built.
        const QString deep = QStringLiteral("[").repeated(900) + QStringLiteral("]").repeated(900);
        QTest::newRow("nested 1000 levels")
            << QStringLiteral(R"(blockList-{"sites":["a.com"],"x":)") + QStringLiteral("[").repeated(1000)
                + QStringLiteral("]").repeated(1000) + QStringLiteral("}")
            << false << QStringLiteral("Refused a command: the block list is nested") << false;
        QTest::newRow("nested 900 levels, 220 times over (396 KB)")
            << QStringLiteral(R"(blockList-{"sites":["a.com"],"x":[)") + QStringList(220, deep).join(QLatin1Char(','))
                + QStringLiteral("]}")
            << false << QStringLiteral("Refused a command: the block list is nested") << false;
        QTest::newRow("nested 16 levels") << QStringLiteral(R"(blockList-{"sites":["a.com"],"x":)")
                + QStringLiteral("[").repeated(15) + QStringLiteral("]").repeated(15) + QStringLiteral("}")
                                          << false << QString() << true;
    }
    void oversizedAndNestedMessages()
    {
        QFETCH(QString, message);
        QFETCH(bool, dropsConnection);
        QFETCH(QString, logLine);
        QFETCH(bool, stored);
        server = std::make_unique<ServerProcess>();
        QVERIFY2(server->start(), qPrintable(server->output()));
        const QString before = stateForNewGui();
        QVERIFY(before.startsWith(QLatin1Char('{')));

        WsPeer sender;
        QVERIFY(sender.open());
        QSignalSpy disconnected(&sender.socket(), &QWebSocket::disconnected);
        sender.send(message);
        // Handled after the message, unless the message closed the connection.
        sender.send(QStringLiteral("client"));
        if (dropsConnection) {
            QVERIFY(disconnected.wait(20000));
            QCOMPARE(sender.socket().closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        } else {
            QVERIFY2(sender.waitForTexts(2, 20000), qPrintable(server->output().right(2000)));
            QVERIFY(disconnected.isEmpty());
        }
        if (!logLine.isEmpty()) {
            QVERIFY2(server->waitForOutput(logLine), qPrintable(server->output().right(2000)));
            QCOMPARE(server->output().count(logLine), 1);
        }

        // The next GUI is served, and is told the old state unless the command was obeyed.
        const QString after = stateForNewGui();
        QVERIFY(after.startsWith(QLatin1Char('{')));
        QCOMPARE(after != before, stored);
        // Long messages are logged cut short, with their length.
        QVERIFY(server->output().size() < 64 * 1024);
        const qint64 peak = peakMemoryMb(*server);
        QVERIFY2(peak > 0 && peak < 400 * memoryFactor, qPrintable(QStringLiteral("peak %1 MB").arg(peak)));
        QVERIFY(server->isRunning());
    }

    void peerThatNeverReads()
    {
        server = std::make_unique<ServerProcess>();
        QVERIFY2(server->start(), qPrintable(server->output()));
        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        QVERIFY(gui.waitForTexts(2));
        gui.send(QStringLiteral("blockList-") + sitesList(1, 10, QString()));
        gui.send(QStringLiteral("block-4102444800"));
        WsPeer reader;
        QVERIFY(reader.open());
        reader.send(QStringLiteral("extension"));
        StalledPeer stalled;
        QVERIFY(stalled.open());
        QTRY_VERIFY(gui.texts().contains(QStringLiteral("extensionCount-2")));
        gui.takeTexts();
        QVERIFY(reader.waitForTexts(1));
        const int heard = int(reader.texts().size());

        // 100 pushes of a 1 MB list, each different, to both extensions.
        const int pushes = 100;
        for (int n = 0; n < pushes; ++n) {
            gui.send(QStringLiteral("blockList-") + sitesList(1, 1024 * 1024, QString::number(n)));
            QVERIFY(reader.waitForTexts(heard + n + 1, 10000));
        }
        QVERIFY2(server->waitForOutput(QStringLiteral("Closing a socket that does not read")),
            qPrintable(server->output().right(2000)));
        QTRY_VERIFY(gui.texts().contains(QStringLiteral("extensionCount-1")));
        // The reading extension heard every push.
        QVERIFY(reader.last().contains(QStringLiteral("%1aaaa").arg(pushes - 1)));
        const qint64 peak = peakMemoryMb(*server);
        QVERIFY2(peak > 0 && peak < (unsentLimitMb + 120) * memoryFactor,
            qPrintable(QStringLiteral("peak %1 MB").arg(peak)));
    }

    // A local process holds connections that never say a hello, past the descriptor limit the
    // server was started with; the GUI still gets its state.
    void connectionFlood_data()
    {
        QTest::addColumn<int>("softLimit");
        QTest::addColumn<int>("hardLimit");
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("servedWithinMs");
        QTest::newRow("past the soft limit") << 128 << 4096 << 400 << 3000;
        // Served once the silent sockets are closed.
        QTest::newRow("past the hard limit") << 128 << 128 << 160 << 15000;
    }
    void connectionFlood()
    {
        QFETCH(int, softLimit);
        QFETCH(int, hardLimit);
        QFETCH(int, connections);
        QFETCH(int, servedWithinMs);
#ifdef HUSHWELL_SANITIZE
        // The sanitizers' own checks open descriptors, and fail when there are none left.
        if (softLimit == hardLimit)
            QSKIP("out of descriptors, the sanitizer runtime reports false errors");
#endif
        server = std::make_unique<ServerProcess>();
        server->process().setChildProcessModifier([softLimit, hardLimit] {
            const rlimit limit { rlim_t(softLimit), rlim_t(hardLimit) };
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        QVERIFY2(server->start(), qPrintable(server->output()));

        std::vector<std::unique_ptr<QWebSocket>> crowd;
        for (int n = 0; n < connections; ++n) {
            crowd.push_back(std::make_unique<QWebSocket>());
            crowd.back()->open(QUrl(ServerProcess::url()));
            if (n % 25 == 24)
                QTest::qWait(20);
        }
        QTest::qWait(1000);
        // Held, the crowd costs the server next to nothing.
        const double cpuBefore = cpuSeconds(serverPid());
        QTest::qWait(1500);
        const double cpuUsed = cpuSeconds(serverPid()) - cpuBefore;
        QVERIFY2(cpuUsed < 0.5, qPrintable(QStringLiteral("%1 s of CPU in 1.5 s").arg(cpuUsed)));

        QElapsedTimer clock;
        clock.start();
        const QString state = stateForNewGui(servedWithinMs);
        QVERIFY2(state.startsWith(QLatin1Char('{')), qPrintable(state + server->output().right(1000)));
        QVERIFY(clock.elapsed() < servedWithinMs);
        QVERIFY(server->isRunning());
    }

    // A peer that floods pings and never reads: each ping costs a pong, which piles up unsent.
    void controlFrameFlood()
    {
        server = std::make_unique<ServerProcess>();
        QVERIFY2(server->start(), qPrintable(server->output()));
        StalledPeer flooder;
        QVERIFY(flooder.open(QByteArray()));
        const QByteArray burst = clientFrame(0x9, true, QByteArray(125, 'p')).repeated(512);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 && flooder.isOpen()) {
            if (flooder.socket().bytesToWrite() < 1024 * 1024)
                flooder.socket().write(burst);
            flooder.socket().waitForBytesWritten(5);
        }
        const qint64 peak = peakMemoryMb(*server);
        QVERIFY2(peak > 0 && peak < 150 * memoryFactor, qPrintable(QStringLiteral("peak %1 MB").arg(peak)));
        QVERIFY2(
            server->waitForOutput(QStringLiteral("floods control frames")), qPrintable(server->output().right(2000)));
        QVERIFY(stateForNewGui().startsWith(QLatin1Char('{')));
        // An ordinary peer's pings are answered.
        WsPeer reader;
        QVERIFY(reader.open());
        for (int n = 0; n < 20; ++n)
            QVERIFY(reader.sync());
    }

    // Many peers, each below its own limit, together past what the server lets all hold; then
    // five GUIs that read come. The peers that hold the most, or do not read, are closed; every GUI
    // that reads is served, the one that was there all along too, and what the server holds stays
    // near its budget.
    void globalBudget_data()
    {
        QTest::addColumn<QByteArray>("crowd");
        QTest::newRow("12 MB states that GUIs never read") << QByteArray("client");
        QTest::newRow("12 MB block lists that extensions never read") << QByteArray("extension");
        QTest::newRow("15 MB frames that never end") << QByteArray();
    }
    void globalBudget()
    {
        QFETCH(QByteArray, crowd);
        const int peers = 60;
        const qint64 budgetMb = 256;
        server = std::make_unique<ServerProcess>();
        QVERIFY2(server->start(), qPrintable(server->output()));
        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        QVERIFY(gui.waitForTexts(2));
        if (!crowd.isEmpty()) {
            gui.send(bigBlockList(12, QStringLiteral("s")));
            // The extensions are sent the list while a block runs.
            gui.send(QStringLiteral("block-4102444800"));
            QVERIFY(gui.sync(20000));
        }
        // What the list costs by itself: a few copies of it, and one more for each hello.
        QVERIFY(stateForNewGui(20000).startsWith(QLatin1Char('{')));
        const qint64 baseline = peakMemoryMb(*server);

        std::vector<std::unique_ptr<StalledPeer>> stalled;
        if (!crowd.isEmpty()) {
            for (int n = 0; n < peers; ++n) {
                stalled.push_back(std::make_unique<StalledPeer>());
                QVERIFY(stalled.back()->open(crowd));
            }
            runEventsFor(1500);
        } else {
            const qint64 frameBytes = 15 * 1024 * 1024;
            const QByteArray chunk(1024 * 1024, 'x');
            std::vector<qint64> sent(peers, 0);
            for (int n = 0; n < peers; ++n) {
                stalled.push_back(std::make_unique<StalledPeer>());
                QVERIFY(stalled.back()->open(QByteArray()));
                // The header of a frame as long as the server allows, then all of it but its end.
                QByteArray header = clientFrame(0x1, true, QByteArray());
                header[1] = char(0x80 | 127);
                header.insert(2, QByteArray(8, '\0'));
                for (int b = 0; b < 8; ++b)
                    header[2 + b] = char((quint64(frameBytes) >> (56 - 8 * b)) & 0xFF);
                stalled.back()->socket().write(header);
            }
            QElapsedTimer clock;
            clock.start();
            bool writing = true;
            while (writing && clock.elapsed() < 30000) {
                writing = false;
                for (int n = 0; n < peers; ++n) {
                    QTcpSocket& socket = stalled[size_t(n)]->socket();
                    if (!stalled[size_t(n)]->isOpen() || sent[size_t(n)] >= frameBytes - 1)
                        continue;
                    writing = true;
                    if (socket.bytesToWrite() < 2 * chunk.size()) {
                        const qint64 part = qMin<qint64>(chunk.size(), frameBytes - 1 - sent[size_t(n)]);
                        socket.write(chunk.constData(), part);
                        sent[size_t(n)] += part;
                    }
                }
                runEventsFor(2);
            }
            runEventsFor(1000);
        }
        QVERIFY2(server->output().contains(QLatin1String("holds the most")), qPrintable(server->output().right(2000)));

        for (int n = 0; n < 5; ++n) {
            WsPeer fresh;
            QVERIFY(fresh.open());
            QSignalSpy disconnected(&fresh.socket(), &QWebSocket::disconnected);
            fresh.send(QStringLiteral("client"));
            QVERIFY2(fresh.waitForTexts(2, 20000), qPrintable(server->output().right(1000)));
            QVERIFY(fresh.texts().first().startsWith(QLatin1Char('{')));
            QVERIFY(fresh.sync(20000));
            QVERIFY2(disconnected.isEmpty(), qPrintable(server->output().right(1000)));
        }
        gui.takeTexts();
        gui.send(QStringLiteral("client"));
        QVERIFY2(gui.waitForTexts(2, 20000), qPrintable(server->output().right(1000)));
        QVERIFY(gui.texts().first().startsWith(QLatin1Char('{')));
        // Unfinished frames cost their buffers' growth besides.
        const qint64 limitMb = crowd.isEmpty() ? 500 : baseline + budgetMb + 48;
        const qint64 peak = peakMemoryMb(*server);
        QVERIFY2(peak > 0 && peak < limitMb * memoryFactor,
            qPrintable(QStringLiteral("peak %1 MB, %2 MB before the crowd").arg(peak).arg(baseline)));
    }

    // One peer floods the server with small commands; a GUI that connects meanwhile is served at
    // once, not after the flood.
    void starvation()
    {
        server = std::make_unique<ServerProcess>();
        QVERIFY2(server->start(), qPrintable(server->output()));
        WsPeer flooder;
        QVERIFY(flooder.open());
        QTimer flood;
        int sentCount = 0;
        connect(&flood, &QTimer::timeout, this, [&] {
            if (flooder.socket().bytesToWrite() > 4 * 1024 * 1024)
                return;
            // Faster than the server can take them, so that they pile up before it.
            for (int n = 0; n < 20000; ++n)
                flooder.send(QStringLiteral("block-%1").arg(++sentCount % 2));
        });
        flood.start(5);
        runEventsFor(1000);
        qint64 slowest = 0;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer clock;
            clock.start();
            const QString state = stateForNewGui(20000);
            QVERIFY(state.startsWith(QLatin1Char('{')));
            slowest = qMax(slowest, clock.elapsed());
            runEventsFor(300);
        }
        flood.stop();
        qDebug() << "slowest new GUI served in" << slowest << "ms during a flood of" << sentCount << "commands";
        QVERIFY2(slowest < 400 * memoryFactor, qPrintable(QStringLiteral("%1 ms").arg(slowest)));
        QVERIFY(server->isRunning());
    }

    // Extensions that said their hello fill the descriptors the server may open: the longest idle
    // are let go, so that a GUI still gets in.
    void descriptorReserve()
    {
        server = std::make_unique<ServerProcess>();
        server->process().setChildProcessModifier([] {
            const rlimit limit { 256, 256 };
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        QVERIFY2(server->start(), qPrintable(server->output()));
        std::vector<std::unique_ptr<QWebSocket>> crowd;
        int greeted = 0;
        for (int n = 0; n < 300; ++n) {
            crowd.push_back(std::make_unique<QWebSocket>());
            QWebSocket* socket = crowd.back().get();
            connect(socket, &QWebSocket::connected, this, [socket, &greeted] {
                socket->sendTextMessage(QStringLiteral("extension"));
                ++greeted;
            });
            socket->open(QUrl(ServerProcess::url()));
            if (n % 25 == 24)
                runEventsFor(50);
        }
        waitUntil([&] { return greeted >= 280; }, 10000);
        runEventsFor(1000);
        QElapsedTimer clock;
        clock.start();
        const QString state = stateForNewGui(10000);
        QVERIFY2(state.startsWith(QLatin1Char('{')), qPrintable(state + server->output().right(1000)));
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QVERIFY(server->output().contains(QLatin1String("idle the longest")));
        QVERIFY(server->isRunning());
    }

    // Qt's client cuts long messages into 512 KiB fragments by bytes, inside characters; the
    // server puts each message together whole.
    void characterSplitAcrossFragments()
    {
        server = std::make_unique<ServerProcess>();
        QVERIFY2(server->start(), qPrintable(server->output()));
        QJsonArray list;
        for (int n = 0; n < 30000; ++n)
            list.append(QStringLiteral("сайт-%1.пример.рф").arg(n));
        QString command = QStringLiteral("blockList-")
            + QString::fromUtf8(QJsonDocument(QJsonObject { { "isWhite", false }, { "sites", list } }).toJson());
        // The first cut falls inside a character.
        while ((uchar(command.toUtf8().at(512 * 1024)) & 0xC0) != 0x80)
            command.insert(12, QLatin1Char(' '));
        QVERIFY(command.toUtf8().size() > 1024 * 1024);

        WsPeer gui;
        QVERIFY(gui.open());
        QSignalSpy disconnected(&gui.socket(), &QWebSocket::disconnected);
        gui.send(QStringLiteral("client"));
        gui.send(command);
        QVERIFY(gui.sync(20000));
        QVERIFY2(disconnected.isEmpty(), qPrintable(gui.socket().closeReason()));
        QVERIFY2(stateForNewGui().contains(QStringLiteral("сайт-29999.пример.рф")),
            qPrintable(server->output().right(3000)));
        QTRY_VERIFY(server->readRulesFile().contains(QStringLiteral("сайт-29999.пример.рф").toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_serverlimits.moc"
