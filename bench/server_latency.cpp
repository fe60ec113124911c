// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Time from a GUI's command until every extension socket holds the push, for the real
// hushwell-server and for a bare relay in this process (the same client sockets and measurement,
// no parsing, no save), in six cases: block commands to N extensions; the first push after an
// extension's hello; connecting extensions, and a push while they connect; a burst of 1000 block
// commands, with the rules file's saves counted; block lists of 10 000 and 100 000 sites.
// Needs port 40000 free; run it in a private network namespace when other servers run.

#include "hsprotocol.h"
#include "serverprocess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int commandCount = 200;
constexpr int helloRounds = 50;
constexpr int burstCount = 1000;
constexpr int bigPushCount = 20;
constexpr int connectBatch = 25; // stays below the WebSocket server's pending-connection limit
constexpr int waitMs = 20000;

// Runs the event loop until done() holds; false on time-out.
template <typename Done> bool spinUntil(Done done, int timeoutMs = waitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Every socket of N extensions, and how many texts each one has seen.
class ExtensionPeers {
public:
    bool open(const QString& url, int count)
    {
        m_received.assign(static_cast<size_t>(count), 0);
        for (int first = 0; first < count; first += connectBatch) {
            const int last = std::min(count, first + connectBatch);
            for (int i = first; i < last; ++i)
                add(url, i);
            if (!spinUntil([&] { return m_connected == last; }))
                return false;
        }
        // Each hello is answered with the current block state.
        return waitForRound(1);
    }

    // Starts to connect `count` sockets (no more than a batch) without waiting for them.
    void begin(const QString& url, int count)
    {
        m_received.assign(static_cast<size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            add(url, i);
    }

    // Waits until every socket has seen `texts` texts in total.
    bool waitForRound(int texts)
    {
        m_target = texts;
        m_pending = static_cast<int>(
            std::count_if(m_received.cbegin(), m_received.cend(), [texts](int seen) { return seen < texts; }));
        return spinUntil([this] { return m_pending == 0; });
    }

    int pending() const { return m_pending; }

    void close()
    {
        for (auto& socket : m_sockets)
            socket->close();
        m_sockets.clear();
        m_connected = 0;
    }

private:
    void add(const QString& url, int index)
    {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket* raw = socket.get();
        QObject::connect(raw, &QWebSocket::connected, raw, [this, raw] {
            ++m_connected;
            raw->sendTextMessage(QStringLiteral("extension"));
        });
        QObject::connect(raw, &QWebSocket::textMessageReceived, raw, [this, index] {
            if (++m_received[static_cast<size_t>(index)] == m_target)
                --m_pending;
        });
        raw->open(QUrl(url));
        m_sockets.push_back(std::move(socket));
    }

    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
    std::vector<int> m_received;
    int m_connected = 0;
    int m_target = 0;
    int m_pending = 0;
};

// The least a server must do: remember the extensions and forward every other text to them. It runs
// on a thread of its own, as the real server runs in a process of its own, so that sending and the
// extensions' receiving overlap in both measurements.
class BareRelay {
public:
    BareRelay()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_server = new QWebSocketServer(QStringLiteral("BareRelay"), QWebSocketServer::NonSecureMode);
                QObject::connect(m_server, &QWebSocketServer::newConnection, m_server, [this] { accept(); });
                if (m_server->listen(QHostAddress::LocalHost, 0))
                    m_port = m_server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BareRelay()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool isListening() const { return m_port != 0; }
    QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_port); }
    bool isEmpty() const { return m_extensionCount.load() == 0; }

private:
    void accept()
    {
        while (QWebSocket* socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString& text) {
                if (text == QLatin1String("extension")) {
                    m_extensions.push_back(socket);
                    m_extensionCount = static_cast<int>(m_extensions.size());
                    socket->sendTextMessage(QString());
                    return;
                }
                for (QWebSocket* extension : m_extensions)
                    extension->sendTextMessage(text);
            });
            QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] {
                m_extensions.erase(std::remove(m_extensions.begin(), m_extensions.end(), socket), m_extensions.end());
                m_extensionCount = static_cast<int>(m_extensions.size());
                socket->deleteLater();
            });
        }
    }

    QThread m_thread;
    QObject m_context;
    // Everything below lives on m_thread.
    QWebSocketServer* m_server = nullptr;
    std::vector<QWebSocket*> m_extensions;
    std::atomic<int> m_extensionCount { 0 };
    quint16 m_port = 0;
};

struct Figures {
    double medianMs = 0;
    double p99Ms = 0;
};

Figures summarise(std::vector<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    const size_t n = nanos.size();
    const size_t p99Rank = (n * 99 + 99) / 100; // nearest rank, 1-based
    const double median = n % 2 ? nanos[n / 2] : (nanos[n / 2 - 1] + nanos[n / 2]) / 2.0;
    return { median / 1e6, static_cast<double>(nanos[p99Rank - 1]) / 1e6 };
}

qint64 nextEndTime()
{
    // Each command names a new end time, so every one of them changes the rules and is pushed.
    static qint64 endTime = QDateTime::currentSecsSinceEpoch() + 3600;
    return ++endTime;
}

// Sends the block commands one after another; each round ends when all extensions have the push.
bool measure(QWebSocket& gui, ExtensionPeers& peers, std::vector<qint64>* nanos)
{
    QElapsedTimer clock;
    for (int round = 0; round < commandCount; ++round) {
        clock.start();
        gui.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
        if (!peers.waitForRound(round + 2))
            return false;
        nanos->push_back(clock.nsecsElapsed());
    }
    return true;
}

bool openGui(QWebSocket& gui, const QString& url, bool sayClient)
{
    gui.open(QUrl(url));
    if (!spinUntil([&] { return gui.state() == QAbstractSocket::ConnectedState; }))
        return false;
    if (sayClient)
        gui.sendTextMessage(QStringLiteral("client"));
    return true;
}

void raiseFileLimit()
{
    // 1000 extensions take 1000 descriptors here and 1000 in the server (which inherits the limit),
    // twice that while the relay runs in this process.
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 4200)
        std::fprintf(stderr, "warning: only %llu file descriptors; N = 1000 may fail\n",
            static_cast<unsigned long long>(limit.rlim_cur));
}

int fail(const char* what)
{
    std::fprintf(stderr, "server_latency: %s\n", what);
    return 1;
}

} // namespace

// Counts the times the rules file is replaced (each save renames a new file over it, after an
// fdatasync). Events are read as they come: the kernel merges unread events that look alike.
class SaveCounter {
public:
    explicit SaveCounter(const QString& folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { read(); });
    }
    ~SaveCounter()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Saves since the last call.
    int take()
    {
        read();
        return std::exchange(m_saves, 0);
    }

private:
    void read()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                return;
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len && std::strcmp(event->name, "hushwell-server.json") == 0)
                    ++m_saves;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int m_fd = -1;
    int m_saves = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// A new extension says its hello and gets the reply; the next command's push to it is timed.
bool measureFirstPush(QWebSocket& gui, const QString& url, std::vector<qint64>* nanos)
{
    QElapsedTimer clock;
    for (int round = 0; round < helloRounds; ++round) {
        ExtensionPeers peer;
        if (!peer.open(url, 1))
            return false;
        clock.start();
        gui.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
        if (!peer.waitForRound(2))
            return false;
        nanos->push_back(clock.nsecsElapsed());
        peer.close();
    }
    return true;
}

// From open() until new extensions hold the reply to their hello, one alone and a batch at once.
// The server first learns each peer's user and programs (one walk over the processes for all that
// came before the walk began); the relay does not.
bool measureConnect(const QString& url, int atOnce, std::vector<qint64>* nanos)
{
    QElapsedTimer clock;
    for (int round = 0; round < helloRounds; ++round) {
        ExtensionPeers peers;
        clock.start();
        if (!peers.open(url, atOnce))
            return false;
        nanos->push_back(clock.nsecsElapsed());
        peers.close();
    }
    return true;
}

// A command's push to a connected extension while a batch of others connects: the walk over the
// processes goes a slice at a time, so the push need not wait for it.
bool measurePushWhileConnecting(QWebSocket& gui, const QString& url, std::vector<qint64>* nanos)
{
    ExtensionPeers peer;
    if (!peer.open(url, 1))
        return false;
    QElapsedTimer clock;
    for (int round = 0; round < helloRounds; ++round) {
        ExtensionPeers crowd;
        crowd.begin(url, connectBatch);
        clock.start();
        gui.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
        if (!peer.waitForRound(round + 2))
            return false;
        nanos->push_back(clock.nsecsElapsed());
        if (!crowd.waitForRound(1))
            return false;
        crowd.close();
    }
    peer.close();
    return true;
}

// All commands at once; the time until the extension holds the last push.
bool measureBurst(QWebSocket& gui, const QString& url, qint64* nanos)
{
    ExtensionPeers peer;
    if (!peer.open(url, 1))
        return false;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < burstCount; ++n)
        gui.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
    if (!peer.waitForRound(burstCount + 1))
        return false;
    *nanos = clock.nsecsElapsed();
    peer.close();
    return true;
}

QString blockListCommand(int sites, const QString& tag)
{
    QJsonArray list;
    for (int n = 0; n < sites; ++n)
        list.append(QStringLiteral("%1%2.example.com/path").arg(tag).arg(n));
    return HsProtocol::blockListCommand(QJsonObject { { "isWhite", false }, { "sites", list } });
}

// Block lists that differ each time, pushed while a block runs.
bool measureBigPush(QWebSocket& gui, const QString& url, const QStringList& commands, std::vector<qint64>* nanos)
{
    ExtensionPeers peer;
    if (!peer.open(url, 1))
        return false;
    QElapsedTimer clock;
    for (int round = 0; round < bigPushCount; ++round) {
        clock.start();
        gui.sendTextMessage(commands.at(round % commands.size()));
        if (!peer.waitForRound(round + 2))
            return false;
        nanos->push_back(clock.nsecsElapsed());
    }
    peer.close();
    return true;
}

void printRow(const char* label, const Figures& s, const Figures& r)
{
    std::printf("%-24s | %13.3f %13.3f | %13.3f %13.3f | %12.2f %12.2f\n", label, s.medianMs, s.p99Ms, r.medianMs,
        r.p99Ms, s.medianMs / r.medianMs, s.p99Ms / r.p99Ms);
    std::fflush(stdout);
}

int main(int argc, char* argv[])
{
    raiseFileLimit();
    QCoreApplication app(argc, argv);

    ServerProcess server;
    if (!server.start())
        return fail("hushwell-server did not start (is port 40000 taken?)");
    QWebSocket gui;
    QString lastGuiText;
    QObject::connect(&gui, &QWebSocket::textMessageReceived, &gui, [&](const QString& text) { lastGuiText = text; });
    if (!openGui(gui, ServerProcess::url(), true))
        return fail("GUI socket did not connect to the server");

    BareRelay relay;
    if (!relay.isListening())
        return fail("the bare relay could not listen");
    QWebSocket relaySender;
    if (!openGui(relaySender, relay.url(), false))
        return fail("sender did not connect to the relay");

    std::printf(
        "%d block commands per run; times from sending a command until all N extensions hold the push\n", commandCount);
    std::printf("%6s | %13s %13s | %13s %13s | %12s %12s\n", "N", "server med ms", "server p99 ms", "relay med ms",
        "relay p99 ms", "ratio median", "ratio p99");
    std::fflush(stdout);

    for (int count : { 1, 10, 100, 1000 }) {
        std::vector<qint64> serverNanos;
        std::vector<qint64> relayNanos;

        ExtensionPeers serverPeers;
        if (!serverPeers.open(ServerProcess::url(), count) || !measure(gui, serverPeers, &serverNanos))
            return fail("timed out against hushwell-server");
        serverPeers.close();
        // The server reports the count only once it has deleted the closed sockets.
        if (!spinUntil([&] { return lastGuiText == HsProtocol::extensionCountMessage(0); }))
            return fail("the server kept closed sockets");

        ExtensionPeers relayPeers;
        if (!relayPeers.open(relay.url(), count) || !measure(relaySender, relayPeers, &relayNanos))
            return fail("timed out against the bare relay");
        relayPeers.close();
        if (!spinUntil([&] { return relay.isEmpty(); }))
            return fail("relay kept closed sockets");

        const Figures s = summarise(serverNanos);
        const Figures r = summarise(relayNanos);
        std::printf("%6d | %13.3f %13.3f | %13.3f %13.3f | %12.2f %12.2f\n", count, s.medianMs, s.p99Ms, r.medianMs,
            r.p99Ms, s.medianMs / r.medianMs, s.p99Ms / r.p99Ms);
        std::fflush(stdout);
    }
    // Every case from here on runs beside a running block, so that block lists are pushed.
    const auto settle = [&] { QTest::qWait(300); };

    std::printf("\nTimes from the command until the extension holds the push\n");
    std::printf("%-24s | %13s %13s | %13s %13s | %12s %12s\n", "case", "server med ms", "server p99 ms", "relay med ms",
        "relay p99 ms", "ratio median", "ratio p99");
    {
        std::vector<qint64> serverNanos;
        std::vector<qint64> relayNanos;
        if (!measureFirstPush(gui, ServerProcess::url(), &serverNanos)
            || !measureFirstPush(relaySender, relay.url(), &relayNanos))
            return fail("timed out on the first push after a hello");
        printRow("first push after hello", summarise(serverNanos), summarise(relayNanos));
    }
    for (int atOnce : { 1, connectBatch }) {
        std::vector<qint64> serverNanos;
        std::vector<qint64> relayNanos;
        if (!measureConnect(ServerProcess::url(), atOnce, &serverNanos)
            || !measureConnect(relay.url(), atOnce, &relayNanos))
            return fail("timed out connecting extensions");
        const QByteArray label = "connect " + QByteArray::number(atOnce) + " at once";
        printRow(label.constData(), summarise(serverNanos), summarise(relayNanos));
    }
    {
        std::vector<qint64> serverNanos;
        std::vector<qint64> relayNanos;
        if (!measurePushWhileConnecting(gui, ServerProcess::url(), &serverNanos)
            || !measurePushWhileConnecting(relaySender, relay.url(), &relayNanos))
            return fail("timed out on a push while extensions connect");
        const QByteArray label = "push while " + QByteArray::number(connectBatch) + " connect";
        printRow(label.constData(), summarise(serverNanos), summarise(relayNanos));
    }

    SaveCounter saves(server.dataFolder());
    for (int sites : { 10000, 100000 }) {
        const QStringList commands { blockListCommand(sites, QStringLiteral("a")),
            blockListCommand(sites, QStringLiteral("b")) };
        std::vector<qint64> serverNanos;
        std::vector<qint64> relayNanos;
        settle();
        saves.take();
        if (!measureBigPush(gui, ServerProcess::url(), commands, &serverNanos))
            return fail("timed out pushing a long block list from hushwell-server");
        settle();
        const int serverSaves = saves.take();
        if (!measureBigPush(relaySender, relay.url(), commands, &relayNanos))
            return fail("timed out pushing a long block list through the relay");
        const QByteArray label = QByteArray::number(sites) + " sites, " + QByteArray::number(serverSaves) + " saves";
        printRow(label.constData(), summarise(serverNanos), summarise(relayNanos));
    }

    // Back to a short list for the burst.
    gui.sendTextMessage(blockListCommand(1, QStringLiteral("c")));
    settle();
    saves.take();
    qint64 serverBurst = 0;
    qint64 relayBurst = 0;
    if (!measureBurst(gui, ServerProcess::url(), &serverBurst))
        return fail("timed out on the burst against hushwell-server");
    settle();
    const int burstSaves = saves.take();
    if (!measureBurst(relaySender, relay.url(), &relayBurst))
        return fail("timed out on the burst through the relay");
    std::printf("\nBurst of %d block commands: server %.1f ms, relay %.1f ms (ratio %.2f); %d saves, %.4f fsyncs per "
                "command\n",
        burstCount, serverBurst / 1e6, relayBurst / 1e6, double(serverBurst) / double(relayBurst), burstSaves,
        double(burstSaves) / burstCount);

    // Memory the server keeps after a burst: 1000 extensions, each pushed a 1000-site list,
    // then gone. The freed heap is handed back a moment after the crowd leaves.
    {
        settle();
        const qint64 before = server.memoryKb("VmRSS");
        ExtensionPeers crowd;
        if (!crowd.open(ServerProcess::url(), 1000))
            return fail("the crowd did not connect");
        // A block runs, so the list goes to every extension.
        gui.sendTextMessage(HsProtocol::blockCommand(Q_INT64_C(4102444800)));
        gui.sendTextMessage(blockListCommand(1000, QStringLiteral("d")));
        if (!crowd.waitForRound(3)) {
            std::fprintf(stderr, "%d of 1000 still waiting\n", crowd.pending());
            return fail("the crowd did not get the long list");
        }
        const qint64 during = server.memoryKb("VmRSS");
        crowd.close();
        if (!spinUntil([&] { return lastGuiText == HsProtocol::extensionCountMessage(0); }))
            return fail("the server kept the crowd's sockets");
        QTest::qWait(3000);
        const qint64 after = server.memoryKb("VmRSS");
        std::printf("\nResident memory: %.1f MB before 1000 extensions, %.1f MB with them and a 1000-site list, "
                    "%.1f MB 3 s after they left\n",
            before / 1024.0, during / 1024.0, after / 1024.0);
    }

    server.stop();
    return 0;
}
