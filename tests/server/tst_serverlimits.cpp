// What one local peer can cost the real hushwell-server: huge or deeply nested messages, a socket
// that never reads, a crowd of connections that never say a hello. Each time the server's memory
// stays bounded and the next GUI is served.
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
#include <QWebSocket>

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

// The process's peak resident memory in MB, -1 when it cannot be read.
qint64 peakMemoryMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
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

// An extension that says its hello over a bare TCP socket and then never reads again.
class StalledPeer {
public:
    bool open()
    {
        m_socket.setReadBufferSize(4096);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), 40000);
        if (!m_socket.waitForConnected(3000))
            return false;
        m_socket.write("GET / HTTP/1.1\r\nHost: localhost:40000\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QByteArray response;
        // Only the response is read, a byte at a time, so that nothing of what follows is.
        while (!response.contains("\r\n\r\n")) {
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(3000))
                return false;
            response += m_socket.read(1);
        }
        if (!response.startsWith("HTTP/1.1 101"))
            return false;
        // A masked text frame, as clients must send.
        const QByteArray text("extension");
        const char mask[4] = { 0x11, 0x22, 0x33, 0x44 };
        QByteArray frame;
        frame += char(0x81);
        frame += char(0x80 | text.size());
        frame.append(mask, 4);
        for (int i = 0; i < text.size(); ++i)
            frame += char(text.at(i) ^ mask[i % 4]);
        m_socket.write(frame);
        return m_socket.waitForBytesWritten(3000);
    }

private:
    QTcpSocket m_socket;
};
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
        QTest::newRow("nested 1000 levels") << QStringLiteral(R"(blockList-{"sites":["a.com"],"x":)")
                + QStringLiteral("[").repeated(1000) + QStringLiteral("]").repeated(1000) + QStringLiteral("}")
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
        const qint64 peak = peakMemoryMb(serverPid());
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
        const qint64 peak = peakMemoryMb(serverPid());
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
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_serverlimits.moc"
