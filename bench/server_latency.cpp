// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Time from a GUI's command until every extension socket holds the push, for the real
// hushwell-server and for a bare relay in this process (the same client sockets and measurement,
// no parsing, no save; it forwards the very text the server pushes), in five cases: block
// commands to N extensions; the first push after an extension's hello; connecting extensions, and
// a push while they connect; block lists of 10 000, 100 000 and 1 000 000 sites; a burst of 1000
// block commands, with the rules file's saves counted. Then the rules store's save of such lists in
// this process, beside writing and syncing the same bytes to a file in the same folder, and the
// server's memory around a crowd.
// Needs port 40000 free; run it in a private network namespace when other servers run.

#include "benchfigures.h"
#include "hsprotocol.h"
#include "hsrulesstore.h"
#include "serverprocess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
constexpr int burstRounds = 5;
constexpr int connectBatch = 25; // stays below the WebSocket server's pending-connection limit
constexpr int waitMs = 30000;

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
    // The last text the first socket received.
    const QString& lastText() const { return m_lastText; }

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
        QObject::connect(raw, &QWebSocket::textMessageReceived, raw, [this, index](const QString& text) {
            if (index == 0)
                m_lastText = text;
            if (++m_received[static_cast<size_t>(index)] == m_target)
                --m_pending;
        });
        raw->open(QUrl(url));
        m_sockets.push_back(std::move(socket));
    }

    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
    std::vector<int> m_received;
    QString m_lastText;
    int m_connected = 0;
    int m_target = 0;
    int m_pending = 0;
};

// The least a server must do: remember the extensions and forward every other text to them. It runs
// on a thread of its own, as the real server runs in a process of its own, so that sending and the
// extensions' receiving overlap in both measurements. Its connections send small texts at once, as
// the server's do (no waiting for the peer's delayed acknowledgement).
class BareRelay {
public:
    BareRelay()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                m_listener = new QTcpServer;
                m_server = new QWebSocketServer(QStringLiteral("BareRelay"), QWebSocketServer::NonSecureMode);
                QObject::connect(m_listener, &QTcpServer::newConnection, m_listener, [this] {
                    while (QTcpSocket* connection = m_listener->nextPendingConnection()) {
                        connection->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                        m_server->handleConnection(connection);
                    }
                });
                QObject::connect(m_server, &QWebSocketServer::newConnection, m_server, [this] { accept(); });
                if (m_listener->listen(QHostAddress::LocalHost, 0))
                    m_port = m_listener->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~BareRelay()
    {
        QMetaObject::invokeMethod(
            &m_context,
            [this] {
                delete m_server;
                delete m_listener;
            },
            Qt::BlockingQueuedConnection);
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
            socket->setMaxAllowedIncomingFrameSize(QWebSocket::maxIncomingFrameSize());
            socket->setOutgoingFrameSize(QWebSocket::maxOutgoingFrameSize());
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
    QTcpServer* m_listener = nullptr;
    QWebSocketServer* m_server = nullptr;
    std::vector<QWebSocket*> m_extensions;
    std::atomic<int> m_extensionCount { 0 };
    quint16 m_port = 0;
};

qint64 nextEndTime()
{
    // Each command names a new end time, so every one of them changes the rules and is pushed.
    static qint64 endTime = QDateTime::currentSecsSinceEpoch() + 3600;
    return ++endTime;
}

double elapsedMs(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// One side of the comparison: where commands go and what each took. The server and the relay take
// turns, round by round, so that both see the same load of the machine.
struct Side {
    QWebSocket& sender;
    QString url;
    bool isRelay;
    std::vector<double> ms;
};

// Sends the block commands one after another; each round ends when all extensions have the push.
bool measureCommands(Side* sides, int count)
{
    ExtensionPeers peers[2];
    for (int i = 0; i < 2; ++i) {
        if (!peers[i].open(sides[i].url, count))
            return false;
    }
    QElapsedTimer clock;
    for (int round = 0; round < commandCount; ++round) {
        for (int i = 0; i < 2; ++i) {
            clock.start();
            sides[i].sender.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
            if (!peers[i].waitForRound(round + 2))
                return false;
            sides[i].ms.push_back(elapsedMs(clock));
        }
    }
    for (ExtensionPeers& side : peers)
        side.close();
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
    // 1000 extensions of each side take 2000 descriptors here, and 1000 more in the relay in this
    // process and in the server (which inherits the limit).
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
bool measureFirstPush(Side* sides)
{
    QElapsedTimer clock;
    for (int round = 0; round < helloRounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            ExtensionPeers peer;
            if (!peer.open(sides[i].url, 1))
                return false;
            clock.start();
            sides[i].sender.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
            if (!peer.waitForRound(2))
                return false;
            sides[i].ms.push_back(elapsedMs(clock));
            peer.close();
        }
    }
    return true;
}

// From open() until new extensions hold the reply to their hello, one alone and a batch at once.
// The server first learns each peer's user and programs (one walk over the processes for all that
// came before the walk began); the relay does not.
bool measureConnect(Side* sides, int atOnce)
{
    QElapsedTimer clock;
    for (int round = 0; round < helloRounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            ExtensionPeers peers;
            clock.start();
            if (!peers.open(sides[i].url, atOnce))
                return false;
            sides[i].ms.push_back(elapsedMs(clock));
            peers.close();
        }
    }
    return true;
}

// A command's push to a connected extension while a batch of others connects: the walk over the
// processes goes a slice at a time, so the push need not wait for it.
bool measurePushWhileConnecting(Side* sides)
{
    ExtensionPeers peers[2];
    for (int i = 0; i < 2; ++i) {
        if (!peers[i].open(sides[i].url, 1))
            return false;
    }
    QElapsedTimer clock;
    for (int round = 0; round < helloRounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            ExtensionPeers crowd;
            crowd.begin(sides[i].url, connectBatch);
            clock.start();
            sides[i].sender.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
            if (!peers[i].waitForRound(round + 2))
                return false;
            sides[i].ms.push_back(elapsedMs(clock));
            if (!crowd.waitForRound(1))
                return false;
            crowd.close();
        }
    }
    for (ExtensionPeers& side : peers)
        side.close();
    return true;
}

// All commands at once; the time until the extension holds the last push, several times.
bool measureBurst(Side* sides)
{
    for (int round = 0; round < burstRounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            ExtensionPeers peer;
            if (!peer.open(sides[i].url, 1))
                return false;
            QElapsedTimer clock;
            clock.start();
            for (int n = 0; n < burstCount; ++n)
                sides[i].sender.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
            if (!peer.waitForRound(burstCount + 1))
                return false;
            sides[i].ms.push_back(elapsedMs(clock));
            peer.close();
        }
    }
    return true;
}

// A block list as the server is sent it and as it pushes it on.
struct BlockList {
    QString payload;
    QString push;
    QString command() const { return HsProtocol::blockListPrefix + payload; }
};

// Names as the site list page writes them; a million of them are kept short and sent Compact, as
// any peer may, so that the command stays within what the server takes in one message.
BlockList makeBlockList(int sites, const QString& tag)
{
    const bool huge = sites > 100000;
    QJsonArray list;
    for (int n = 0; n < sites; ++n)
        list.append(
            huge ? QStringLiteral("%1%2.io").arg(tag).arg(n) : QStringLiteral("%1%2.example.com/path").arg(tag).arg(n));
    const QJsonObject object { { "isWhite", false }, { "sites", list } };
    BlockList blockList;
    blockList.push = HsProtocol::indented(object);
    blockList.payload = huge ? QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) : blockList.push;
    return blockList;
}

// Block lists that differ each time, pushed while a block runs. The relay is handed the text the
// server pushes, so that both extensions receive the same bytes.
bool measureBigPush(Side* sides, const std::vector<BlockList>& lists, int rounds, bool* sameText)
{
    ExtensionPeers peers[2];
    for (int i = 0; i < 2; ++i) {
        if (!peers[i].open(sides[i].url, 1))
            return false;
    }
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        const BlockList& list = lists.at(size_t(round) % lists.size());
        for (int i = 0; i < 2; ++i) {
            clock.start();
            sides[i].sender.sendTextMessage(sides[i].isRelay ? list.push : list.command());
            if (!peers[i].waitForRound(round + 2))
                return false;
            sides[i].ms.push_back(elapsedMs(clock));
            *sameText = *sameText && peers[i].lastText() == list.push;
        }
    }
    for (ExtensionPeers& side : peers)
        side.close();
    return true;
}

// What writing the rules file costs at the least: the same bytes written and synced.
bool writeAndSync(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (count <= 0) {
            ::close(fd);
            return false;
        }
        done += count;
    }
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// The rules store's save after a new block list, and the same bytes written and synced.
bool measureSave(const std::vector<BlockList>& lists, int rounds, std::vector<double>* saveMs,
    std::vector<double>* writeMs, qint64* fileBytes)
{
    QTemporaryDir folder;
    HsRulesStore rules(folder.path() + QLatin1Char('/'), nullptr);
    if (!folder.isValid() || !rules.load())
        return false;
    const QString baseline = folder.path() + QStringLiteral("/baseline.json");
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        rules.setBlockList(lists.at(size_t(round) % lists.size()).payload);
        if (!rules.hasUnsavedChanges())
            return false;
        clock.start();
        if (!rules.save())
            return false;
        saveMs->push_back(elapsedMs(clock));

        QFile saved(rules.filePath());
        if (!saved.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = saved.readAll();
        *fileBytes = bytes.size();
        clock.start();
        if (!writeAndSync(baseline, bytes))
            return false;
        writeMs->push_back(elapsedMs(clock));
    }
    return true;
}

// The cases, in the order they run; naming some on the command line runs only those.
const char* const caseNames[] = { "extensions", "hello", "connect", "lists", "burst", "save", "memory" };

int main(int argc, char* argv[])
{
    raiseFileLimit();
    QCoreApplication app(argc, argv);
    QStringList cases = app.arguments().mid(1);
    for (const QString& name : std::as_const(cases)) {
        if (std::none_of(std::begin(caseNames), std::end(caseNames), [&](const char* known) { return name == known; }))
            return fail("unknown case; the cases are extensions hello connect lists burst save memory");
    }
    const auto runs = [&cases](const char* name) { return cases.isEmpty() || cases.contains(QLatin1String(name)); };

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

    std::printf("Milliseconds from sending a command until every extension holds the push, min / median / max;\n"
                "the bare relay is the baseline, in turns with the server round by round\n");
    const auto sides = [&] {
        return std::array<Side, 2> { Side { gui, ServerProcess::url(), false, {} },
            Side { relaySender, relay.url(), true, {} } };
    };
    char label[96];
    if (runs("extensions")) {
        std::snprintf(label, sizeof label, "N extensions, %d commands", commandCount);
        std::printf("\n");
        printBenchHeader(label, "server", "relay");
    }
    for (int count : { 1, 10, 100, 1000 }) {
        if (!runs("extensions"))
            break;
        auto both = sides();
        if (!measureCommands(both.data(), count))
            return fail("timed out on block commands");
        // The server reports the count only once it has deleted the closed sockets.
        if (!spinUntil([&] { return lastGuiText == HsProtocol::extensionCountMessage(0); }))
            return fail("the server kept closed sockets");
        if (!spinUntil([&] { return relay.isEmpty(); }))
            return fail("relay kept closed sockets");
        printBenchRow(QByteArray::number(count).constData(), BenchSpread::of(both[0].ms), BenchSpread::of(both[1].ms));
    }
    // Every case from here on runs beside a running block, so that block lists are pushed.
    gui.sendTextMessage(HsProtocol::blockCommand(nextEndTime()));
    const auto settle = [&] { QTest::qWait(300); };

    if (runs("hello") || runs("connect") || runs("lists") || runs("burst")) {
        std::printf("\n");
        printBenchHeader("case", "server", "relay");
    }
    if (runs("hello")) {
        auto both = sides();
        if (!measureFirstPush(both.data()))
            return fail("timed out on the first push after a hello");
        std::snprintf(label, sizeof label, "first push after hello (%d)", helloRounds);
        printBenchRow(label, BenchSpread::of(both[0].ms), BenchSpread::of(both[1].ms));
    }
    for (int atOnce : { 1, connectBatch }) {
        if (!runs("connect"))
            break;
        auto both = sides();
        if (!measureConnect(both.data(), atOnce))
            return fail("timed out connecting extensions");
        std::snprintf(label, sizeof label, "connect %d at once (%d)", atOnce, helloRounds);
        printBenchRow(label, BenchSpread::of(both[0].ms), BenchSpread::of(both[1].ms));
    }
    if (runs("connect")) {
        auto both = sides();
        if (!measurePushWhileConnecting(both.data()))
            return fail("timed out on a push while extensions connect");
        std::snprintf(label, sizeof label, "push while %d connect (%d)", connectBatch, helloRounds);
        printBenchRow(label, BenchSpread::of(both[0].ms), BenchSpread::of(both[1].ms));
    }

    SaveCounter saves(server.dataFolder());
    struct ListCase {
        int sites;
        int rounds;
        std::vector<BlockList> lists;
    };
    std::vector<ListCase> listCases;
    if (runs("lists") || runs("save")) {
        for (const auto& [sites, rounds] :
            { std::pair { 10000, 40 }, std::pair { 100000, 30 }, std::pair { 1000000, 8 } })
            listCases.push_back({ sites, rounds,
                { makeBlockList(sites, QStringLiteral("a")), makeBlockList(sites, QStringLiteral("b")) } });
    }
    for (const ListCase& listCase : listCases) {
        if (!runs("lists"))
            break;
        auto both = sides();
        bool sameText = true;
        settle();
        saves.take();
        if (!measureBigPush(both.data(), listCase.lists, listCase.rounds, &sameText))
            return fail("timed out pushing a long block list");
        settle();
        std::snprintf(label, sizeof label, "%d sites (%d), %d saves", listCase.sites, listCase.rounds, saves.take());
        printBenchRow(label, BenchSpread::of(both[0].ms), BenchSpread::of(both[1].ms));
        if (!sameText)
            std::printf("  the extension did not get the list as the server should push it\n");
    }

    if (runs("burst")) {
        // Back to a short list for the burst.
        gui.sendTextMessage(makeBlockList(1, QStringLiteral("c")).command());
        settle();
        saves.take();
        auto both = sides();
        if (!measureBurst(both.data()))
            return fail("timed out on a burst");
        settle();
        const int burstSaves = saves.take();
        std::snprintf(label, sizeof label, "burst of %d commands (%d)", burstCount, burstRounds);
        printBenchRow(label, BenchSpread::of(both[0].ms), BenchSpread::of(both[1].ms));
        std::printf("  %d saves in %d bursts, %.4f fsyncs per command\n", burstSaves, burstRounds,
            double(burstSaves) / (burstCount * burstRounds));
    }

    if (runs("save")) {
        std::printf("\nMilliseconds to save the rules file after a new block list, min / median / max; writing and\n"
                    "syncing the same bytes to a file in the same folder is the baseline\n\n");
        printBenchHeader("case", "save", "write and sync");
    }
    for (const ListCase& listCase : listCases) {
        if (!runs("save"))
            break;
        std::vector<double> saveMs;
        std::vector<double> writeMs;
        qint64 fileBytes = 0;
        if (!measureSave(listCase.lists, listCase.rounds, &saveMs, &writeMs, &fileBytes))
            return fail("the rules store could not save a long block list");
        std::snprintf(label, sizeof label, "%d sites (%d), %.1f MB", listCase.sites, listCase.rounds,
            double(fileBytes) / (1024 * 1024));
        printBenchRow(label, BenchSpread::of(saveMs), BenchSpread::of(writeMs));
    }
    listCases.clear();

    // Memory the server keeps after a burst: 1000 extensions, each pushed a 1000-site list,
    // then gone. The freed heap is handed back a moment after the crowd leaves.
    if (runs("memory")) {
        settle();
        const qint64 before = server.memoryKb("VmRSS");
        ExtensionPeers crowd;
        if (!crowd.open(ServerProcess::url(), 1000))
            return fail("the crowd did not connect");
        // A block runs, so the list goes to every extension.
        gui.sendTextMessage(HsProtocol::blockCommand(Q_INT64_C(4102444800)));
        gui.sendTextMessage(makeBlockList(1000, QStringLiteral("d")).command());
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
                    "%.1f MB 3 s after they left (%.2fx the figure before)\n",
            before / 1024.0, during / 1024.0, after / 1024.0, double(after) / double(before));
    }

    server.stop();
    return 0;
}
