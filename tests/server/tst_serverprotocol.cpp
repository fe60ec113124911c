// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The wire protocol of hushwell-server, driven from outside over WebSockets: every case against
// the server's logic in this process on a free port, and a few of them again against the real
// binary on port 40000 (HUSHWELL_TEST_REAL_SERVER set; the run tst_serverprotocol_binary).
#include "eventwait.h"
#include "hsconstants.h"
#include "hsprotocol.h"
#include "hsrulesstore.h"
#include "hsserver.h"
#include "localserver.h"
#include "serverprocess.h"
#include "timerseam.h"
#include "wspeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {
// Compared byte for byte with the first reply to a client hello, so the key order, the four-space
// indent, the way an empty object or array spans two lines and the final newline all count.
const QString freshState = QStringLiteral(R"({
    "appMode": 0,
    "blockList": {
    },
    "intervalList": [
    ],
    "unblockTime": 0
}
)");

// The same list twice: this compact form is what the cases send, and the indented one below is
// what the server sends back. The two must be changed together, since pushes are compared as text.
const QString sitesA = QStringLiteral(R"({"isWhite":false,"sites":["a.com"]})");
const QString sitesAJson = QStringLiteral(R"({
    "isWhite": false,
    "sites": [
        "a.com"
    ]
}
)");

// Takes a 64-bit time, as the cases go past the 32-bit range. A time of 0 stands for no block and
// is pushed in the same form.
QString unblockTimeMessage(qint64 time)
{
    return QStringLiteral("{\n    \"unblockTime\": %1\n}\n").arg(time);
}

QString appModeMessage(int mode)
{
    return QStringLiteral("{\n    \"appMode\": %1\n}\n").arg(mode);
}

// {"blockList": ...} around an Indented block list.
QString blockListMessage(const QString& indentedBlockList)
{
    // The trailing newline has to go first, or the replacement would turn it into an indented
    // blank line before the outer brace.
    QString inner = indentedBlockList.trimmed();
    // Only line breaks are replaced, so the first line stays right behind its key while the others
    // move one level in: a line indented by four spaces ends up at eight.
    inner.replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return QStringLiteral("{\n    \"blockList\": %1\n}\n").arg(inner);
}

// The state a GUI is told once the block list holds a.com.
QString stateWithSitesA()
{
    // The unblock time is 0 here, so this matches only a hello answered before a block command was
    // handled.
    return QStringLiteral(R"({
    "appMode": 0,
    "blockList": {
        "isWhite": false,
        "sites": [
            "a.com"
        ]
    },
    "intervalList": [
    ],
    "unblockTime": 0
}
)");
}

// Gives the text the server is expected to push for a compact payload. Parsing and printing again
// also sorts the keys, so the order in which a case writes them does not matter.
QString indented(const QString& json)
{
    return QString::fromUtf8(QJsonDocument::fromJson(json.toUtf8()).toJson(QJsonDocument::Indented));
}

// The server under test: the real binary, or its logic in this process.
class Server {
public:
    // Asked anew by each method, so the variable must keep its state for the whole run. Being set
    // is enough; its value is not looked at, and an empty one counts too.
    static bool real() { return qEnvironmentVariableIsSet("HUSHWELL_TEST_REAL_SERVER"); }

    bool start()
    {
        // The binary is a separate process and keeps its own timers. Cases that wait for a save or
        // for the check therefore pass a longer limit, such as 3000 ms.
        if (real())
            return m_process.start();
        // The timers are looked up in the server object, so it has to be started before they can
        // be shortened. If either call below returns false, start() fails and so does init(),
        // instead of a case running slowly or timing out later.
        if (!m_local.start())
            return false;
        // What these cases assert of the rules file is its content, not how long a save waits
        // (the rules store's test has that), nor how often the check runs (the check's test).
        return shortenTimer(m_local.server(), QStringLiteral("saveTimer"), 1)
            && shortenTimer(m_local.server(), QStringLiteral("checkTimer"), 20);
    }
    bool isRunning() const { return real() ? m_process.isRunning() : m_local.isRunning(); }
    // The binary has one fixed port, so two runs against it cannot share a machine at the same
    // time; the server in this process reports the port it got.
    quint16 port() const { return real() ? HsProtocol::port : m_local.port(); }
    QString url(const QString& host = QStringLiteral("localhost")) const
    {
        return QStringLiteral("ws://%1:%2").arg(host).arg(port());
    }
    QString output() const { return real() ? m_process.output() : m_local.output(); }
    bool waitForOutput(const QString& text)
    {
        return real() ? m_process.waitForOutput(text) : m_local.waitForOutput(text);
    }
    QByteArray readRulesFile() const { return real() ? m_process.readRulesFile() : m_local.readRulesFile(); }

    // The sockets the server holds; -1 for the binary, which cannot be looked into from here.
    int sockets() const { return real() ? -1 : int(m_local.server()->findChildren<QWebSocket*>().size()); }
    // Nothing more is on its way to `observer` once the server holds no more than `socketsLeft`
    // sockets: the count pushed for a closed socket leaves when that socket is deleted. The
    // binary gets time instead.
    bool quietAfterClose(WsPeer* observer, int socketsLeft)
    {
        // sockets() is -1 for the binary, so callers that pass `sockets - 1` hand in -2 here; the
        // number is not used on this path.
        if (real())
            return observer->receivesNothingWithin(300);
        // The order matters: the observer is checked only after the socket is gone, because a
        // check before that could pass while the count is still to be sent.
        return waitUntil([&] { return sockets() <= socketsLeft; }) && observer->receivesNothingMore();
    }

private:
    // Both members exist in every Server, but start() starts only one of them and the other
    // methods ask that same one.
    ServerProcess m_process;
    LocalServer m_local;
};
} // namespace

// Qt Test calls the private slots one by one, with init() and cleanup() around each case and each
// data row, so every row meets a new server with no rules and no peers. The object itself lives
// through the whole run: nextBarrier is not reset between cases, and a case that depends on its
// value sets it first.
class TestServerProtocol : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Server> server;
    // Owns what peer() hands out, so those raw pointers hold until cleanup(). Each peer has its
    // own allocation, which keeps earlier pointers valid when the vector grows.
    std::vector<std::unique_ptr<WsPeer>> peers;
    // Unblock times sent as barriers, each different from the one before.
    qint64 nextBarrier = 4102444800;

    // A connected peer that said `hello` (none for a stranger) and whose hello replies were taken.
    WsPeer* peer(const QString& hello = QString(), const QString& url = QString())
    {
        peers.push_back(std::make_unique<WsPeer>());
        WsPeer* p = peers.back().get();
        // Returns null when the connection or the hello reply fails, so callers check the pointer
        // before they use it. An empty url means the server's default address.
        if (!p->open(url.isEmpty() ? server->url() : url))
            return nullptr;
        // A stranger gets no reply, so there is nothing to wait for or to take.
        if (hello.isEmpty())
            return p;
        p->send(hello);
        // A client hello is answered with the state and the extension count, an extension hello
        // with the block state alone. The count that an extension hello pushes to GUIs already
        // connected is not taken here; the case must take it from them.
        if (!p->waitForTexts(hello == QLatin1String("client") ? 2 : 1))
            return nullptr;
        p->takeTexts();
        return p;
    }

    // The full state a new GUI is told, once the file holds it too (saves follow the pushes).
    QByteArray savedState()
    {
        // A GUI of its own, closed on return. Its hello and its leaving push nothing to the other
        // peers, so a case can call this between two exact comparisons of their texts.
        WsPeer gui;
        // QVERIFY returns without a value and cannot be used in a function that returns one. A
        // failure is therefore reported as text that is not JSON: a direct comparison shows it,
        // and fileState() turns it into an empty object.
        if (!gui.open(server->url()))
            return "<no connection>";
        gui.send(QStringLiteral("client"));
        if (!gui.waitForTexts(2))
            return "<no reply>";
        // The state comes first and the count second, so only the first text is compared with the
        // file.
        const QByteArray state = gui.texts().first().toUtf8();
        (void)waitUntil([&] { return server->readRulesFile() == state; }, 3000);
        // The result of the wait is dropped on purpose. If the file never catches up, its actual
        // content is returned, and the caller's comparison shows what differs rather than just a
        // timeout.
        return server->readRulesFile();
    }
    QJsonObject fileState() { return QJsonDocument::fromJson(savedState()).object(); }

    // Sends `message` from `sender`, then a block command whose pushes must be the next texts the
    // GUI and the extension see: whatever `message` pushed arrives before them, in order.
    void sendThenBarrier(WsPeer* sender, const QString& message, WsPeer* gui, WsPeer* extension,
        const QStringList& guiExpected, const QStringList& extensionExpected, const QString& blockState)
    {
        // Silence cannot be waited for, but the barrier's push can. Message and barrier have to go
        // through the same socket, because only there is their order certain.
        sender->send(message);
        // Each barrier takes a new value, since a block command that repeats the time in force
        // pushes nothing and the waits below would run out.
        const qint64 barrier = nextBarrier++;
        sender->send(QStringLiteral("block-%1").arg(barrier));
        QStringList guiTexts = guiExpected;
        guiTexts << unblockTimeMessage(barrier);
        // `blockState` is what an extension hears for the barrier itself, with `message` already
        // applied. A message that changes the list during a block therefore gives two equal texts:
        // one for the new list, one for the barrier.
        QStringList extensionTexts = extensionExpected;
        extensionTexts << blockState;
        // A push that fails to come makes a wait run out; an unexpected one shifts the lists and
        // fails the comparison. A failed check returns from this helper only, so the case is
        // marked as failed but goes on with its next line.
        QVERIFY(gui->waitForTexts(int(guiTexts.size())));
        QVERIFY(extension->waitForTexts(int(extensionTexts.size())));
        QCOMPARE(gui->takeTexts(), guiTexts);
        QCOMPARE(extension->takeTexts(), extensionTexts);
    }

private slots:
    void init()
    {
        server = std::make_unique<Server>();
        // Prints the server's output on failure, which is where a reason such as a taken port
        // would show.
        QVERIFY2(server->start(), qPrintable(server->output()));
    }
    void cleanup()
    {
        // The peers go before the server, so none of them sees its connection dropped from the
        // other end while it is still in use.
        peers.clear();
        server.reset();
    }

    void clientHelloGetsStateThenCount()
    {
        // Opened by hand because peer() would take the very replies this case is about.
        WsPeer gui;
        QVERIFY(gui.open(server->url()));
        gui.send(QStringLiteral("client"));
        QVERIFY(gui.waitForTexts(2));
        QCOMPARE(gui.takeTexts(), QStringList({ freshState, QStringLiteral("extensionCount-0") }));
        // Loading never writes, and a hello changes nothing.
        QCOMPARE(server->readRulesFile(), QByteArray());
    }

    void extensionHelloGetsBlockState_data()
    {
        // An extension is told a block list only while a block runs. With a list but no block the
        // reply is an empty text, which is still a message and is waited for like any other.
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("reply");
        QTest::newRow("no block") << QString() << QString();
        QTest::newRow("block running") << QStringLiteral("block-4102444800") << sitesAJson;
    }
    void extensionHelloGetsBlockState()
    {
        QFETCH(QString, block);
        WsPeer* gui = peer(QStringLiteral("client"));
        QVERIFY(gui);
        gui->send(QStringLiteral("blockList-") + sitesA);
        if (!block.isEmpty()) {
            // Unlike a new mode or list, a block command is pushed to the GUI that sent it as
            // well. The text is taken here so that only the extension count is left for the last
            // comparison.
            gui->send(block);
            QVERIFY(gui->waitForTexts(1));
            gui->takeTexts();
        }

        WsPeer extension;
        QVERIFY(extension.open(server->url()));
        extension.send(QStringLiteral("extension"));
        QVERIFY(extension.waitForTexts(1));
        QTEST(extension.last(), "reply");
        QVERIFY(gui->waitForTexts(1));
        QCOMPARE(gui->takeTexts(), QStringList(QStringLiteral("extensionCount-1")));
    }

    void pushesAndNonPushes()
    {
        WsPeer* gui = peer(QStringLiteral("client"));
        WsPeer* extension = peer(QStringLiteral("extension"));
        QVERIFY(gui && extension);
        // The GUI was there first, so the extension's hello pushed a count to it. It has to be
        // taken before the exact comparisons that follow.
        QVERIFY(gui->waitForTexts(1));
        QCOMPARE(gui->takeTexts(), QStringList(QStringLiteral("extensionCount-1")));
        // A peer that never introduced itself is obeyed but told nothing.
        WsPeer* stranger = peer();
        QVERIFY(stranger);

        // Block list without a running block: the extensions hear the empty text, the GUI the
        // new list, which another program set.
        stranger->send(QStringLiteral("blockList-") + sitesA);
        QVERIFY(extension->waitForTexts(1));
        QCOMPARE(extension->takeTexts(), QStringList(QString()));
        QVERIFY(gui->waitForTexts(1));
        QCOMPARE(gui->takeTexts(), QStringList(blockListMessage(sitesAJson)));

        stranger->send(QStringLiteral("block-4102444800"));
        QVERIFY(gui->waitForTexts(1));
        QVERIFY(extension->waitForTexts(1));
        QCOMPARE(gui->takeTexts(), QStringList(unblockTimeMessage(4102444800)));
        QCOMPARE(extension->takeTexts(), QStringList(sitesAJson));
        // 4102444800 is now in force, so a barrier with that value would push nothing. The first
        // one must be above it.
        nextBarrier = 4102444801;

        // Unchanged values and intervals push nothing; a new mode reaches the GUIs only.
        sendThenBarrier(stranger, QStringLiteral("block-4102444800"), gui, extension, {}, {}, sitesAJson);
        // The same list with other spacing and key order. No push means that lists are compared by
        // value and not by their text.
        sendThenBarrier(stranger, QStringLiteral(R"(blockList-{ "sites": ["a.com"], "isWhite": false })"), gui,
            extension, {}, {}, sitesAJson);
        // Binary messages are not part of the protocol.
        stranger->socket().sendBinaryMessage("block-0");
        // The binary block-0 went out earlier on this same socket. Had it been obeyed, an unblock
        // time of 0 would stand before the mode in the GUI's texts.
        sendThenBarrier(
            stranger, QStringLiteral("switchMode-2"), gui, extension, { appModeMessage(2) }, {}, sitesAJson);
        sendThenBarrier(stranger, QStringLiteral("switchMode-2"), gui, extension, {}, {}, sitesAJson);
        sendThenBarrier(
            stranger, QStringLiteral("switchMode-0"), gui, extension, { appModeMessage(0) }, {}, sitesAJson);
        // The intervals do change here, yet nobody is told. That they were taken shows only in the
        // file, which is read next.
        sendThenBarrier(stranger, QStringLiteral(R"(intervals-[{"days":"1","end":2,"start":1}])"), gui, extension, {},
            {}, sitesAJson);
        QCOMPARE(fileState().value(QLatin1String("intervalList")).toArray().size(), 1);

        // A new block list reaches the extensions and the GUIs.
        const QString sitesB = QStringLiteral(R"({"isWhite":true,"sites":["b.org/x"]})");
        // The block is running, so the extension gets the new list twice: once for the change and
        // once for the barrier.
        sendThenBarrier(stranger, QStringLiteral("blockList-") + sitesB, gui, extension,
            { blockListMessage(indented(sitesB)) }, { indented(sitesB) }, indented(sitesB));

        // The GUI that makes a change is not told it back; the other GUIs are.
        WsPeer* other = peer(QStringLiteral("client"));
        QVERIFY(other);
        // Mode and list are the two changes a GUI is not told back, so `gui` must end up with
        // nothing while `other` gets both in the order sent.
        gui->send(QStringLiteral("switchMode-1"));
        gui->send(QStringLiteral("blockList-") + sitesA);
        QVERIFY(other->waitForTexts(2));
        QCOMPARE(other->takeTexts(), QStringList({ appModeMessage(1), blockListMessage(sitesAJson) }));
        // One text for two commands: the mode does not concern the extensions, and the list is
        // pushed because a block is running.
        QVERIFY(extension->waitForTexts(1));
        QCOMPARE(extension->takeTexts(), QStringList(sitesAJson));
        QVERIFY(gui->receivesNothingMore());

        // Sent by the stranger, and it ends the block: the list is still set, but the extensions
        // now get the empty text.
        stranger->send(QStringLiteral("block-0"));
        QVERIFY(gui->waitForTexts(1));
        QVERIFY(extension->waitForTexts(1));
        QCOMPARE(gui->takeTexts(), QStringList(unblockTimeMessage(0)));
        QCOMPARE(extension->takeTexts(), QStringList(QString()));
        QVERIFY(stranger->receivesNothingMore());
    }

    // One socket may say its hellos any number of times and in any mix: it holds each role once,
    // is answered every time, and its close is reported once.
    void repeatedAndMixedHellos_data()
    {
        QTest::addColumn<QStringList>("hellos");
        QTest::addColumn<QStringList>("replies"); // to the socket, in order
        QTest::addColumn<QStringList>("observed"); // by another GUI
        QTest::addColumn<QStringList>("pushed"); // to the socket by one block command
        QTest::addColumn<QStringList>("afterClose"); // to the other GUI

        // The observer sets the list before the hellos and the subject sends the block command
        // after them, so each client hello is answered with this list and an unblock time of 0.
        const QString state = stateWithSitesA();
        const QString count0 = QStringLiteral("extensionCount-0");
        const QString count1 = QStringLiteral("extensionCount-1");
        const QString extension = QStringLiteral("extension");
        const QString client = QStringLiteral("client");
        const QString block = unblockTimeMessage(4102444800);

        // Each hello is answered and pushes a count to the observer, but the count stays at 1
        // because the socket is one extension however often it says so.
        QTest::newRow("extension three times")
            << QStringList { extension, extension, extension } << QStringList { QString(), QString(), QString() }
            << QStringList { count1, count1, count1 } << QStringList { sitesAJson } << QStringList { count0 };
        // Two full replies, but a single text for the block command: the socket is in the list of
        // GUIs once. It never was an extension, so the observer hears nothing when it says hello
        // or closes.
        QTest::newRow("client twice") << QStringList { client, client } << QStringList { state, count0, state, count0 }
                                      << QStringList {} << QStringList { block } << QStringList {};
        // The second hello brings two texts, the block state as its answer and the count because
        // this socket is also a GUI. The block command then reaches it once in each role, the
        // extension's text first.
        QTest::newRow("client, then extension")
            << QStringList { client, extension } << QStringList { state, count0, QString(), count1 }
            << QStringList { count1 } << QStringList { sitesAJson, block } << QStringList { count0 };
        // The other way round, the first hello brings the block state only, as the socket is not
        // yet a GUI when the count goes out. It learns the count from its client hello.
        QTest::newRow("extension, then client")
            << QStringList { extension, client } << QStringList { QString(), state, count1 } << QStringList { count1 }
            << QStringList { sitesAJson, block } << QStringList { count0 };

        QStringList hellos { extension, client };
        // The first round stands apart from the loop: its extension hello brings no count, while
        // in the later rounds the socket is a GUI already and gets one.
        QStringList replies { QString(), state, count1 };
        QStringList observed { count1 };
        // Starts at 1 because the first round is filled in above. The 199 further rounds make 400
        // hellos, 3 + 199 * 4 = 799 replies and 200 counts for the observer.
        for (int n = 1; n < 200; ++n) {
            hellos << extension << client;
            replies << QString() << count1 << state << count1;
            observed << count1;
        }
        QTest::newRow("both, 200 times each")
            << hellos << replies << observed << QStringList { sitesAJson, block } << QStringList { count0 };
    }
    void repeatedAndMixedHellos()
    {
        QFETCH(QStringList, hellos);
        QFETCH(QStringList, replies);
        QFETCH(QStringList, observed);
        QFETCH(QStringList, pushed);
        QFETCH(QStringList, afterClose);
        WsPeer* observer = peer(QStringLiteral("client"));
        QVERIFY(observer);
        // No extension is connected and the sender is not told its own change, so this leaves no
        // text behind for the observer.
        observer->send(QStringLiteral("blockList-") + sitesA);
        WsPeer* subject = peer();
        QVERIFY(subject);

        for (const QString& hello : std::as_const(hellos))
            subject->send(hello);
        // Handled after the hellos, so its pushes come last.
        subject->send(QStringLiteral("block-4102444800"));
        // The order within each part matters as well: every hello is answered completely before
        // the next one is handled.
        const QStringList expected = replies + pushed;
        QVERIFY(subject->waitForTexts(int(expected.size())));
        // One more than the counts: the observer is a GUI too and hears the subject's block
        // command.
        QVERIFY(observer->waitForTexts(int(observed.size()) + 1));
        QVERIFY(subject->receivesNothingMore());
        QCOMPARE(subject->takeTexts(), expected);
        QCOMPARE(observer->takeTexts(), observed + QStringList { unblockTimeMessage(4102444800) });

        // Read while the subject is still connected, so that one socket fewer means that exactly
        // this one is gone.
        const int sockets = server->sockets();
        subject->close();
        // For the row with an empty `afterClose` there is no text to wait for. That nothing comes
        // is shown by quietAfterClose() and the comparison after it.
        QVERIFY(observer->waitForTexts(int(afterClose.size()), 3000));
        QVERIFY(server->quietAfterClose(observer, sockets - 1));
        QCOMPARE(observer->takeTexts(), afterClose);
        QVERIFY2(server->isRunning(), qPrintable(server->output()));
        // A new client still gets both replies, so removing a socket that held several roles has
        // not left the server unable to answer.
        QVERIFY(peer(QStringLiteral("client")));
    }

    void blockListPayloadHoldsOtherPrefixes()
    {
        WsPeer* gui = peer(QStringLiteral("client"));
        WsPeer* extension = peer(QStringLiteral("extension"));
        QVERIFY(gui && extension);
        QVERIFY(gui->waitForTexts(1));
        gui->takeTexts();

        // The site names spell the other commands and both hellos. A server that looked for a
        // prefix anywhere in the text, and not just at its start, would act on them.
        const QString list = QStringLiteral(
            R"({"isWhite":false,"sites":["block-1.com","switchMode-1.net","intervals-[].org","extension","client"]})");
        // The GUI sends the list itself and so is not told it. The extension gets an empty text
        // for the list, as no block is running, and the full list once the barrier starts one.
        sendThenBarrier(gui, QStringLiteral("blockList-") + list, gui, extension, {}, { QString() }, indented(list));
        const QJsonObject state = fileState();
        QCOMPARE(state.value(QLatin1String("blockList")).toObject(), QJsonDocument::fromJson(list.toUtf8()).object());
        QCOMPARE(state.value(QLatin1String("appMode")).toInt(), 0);
        QCOMPARE(state.value(QLatin1String("intervalList")).toArray().size(), 0);
    }

    void otherTextsAreIgnored_data()
    {
        QTest::addColumn<QString>("message");
        // Every row misses a valid message by little: the hellos must match exactly, with no
        // space, newline or capital, and a command needs its prefix with the dash at the very
        // start. The last two rows send the server the kind of text it sends itself.
        QTest::newRow("empty") << QString();
        QTest::newRow("hello with space") << QStringLiteral("extension ");
        QTest::newRow("hello with newline") << QStringLiteral("client\n");
        QTest::newRow("capitalised hello") << QStringLiteral("Client");
        QTest::newRow("capitalised prefix") << QStringLiteral("Block-0");
        QTest::newRow("prefix without dash") << QStringLiteral("block0");
        QTest::newRow("prefix not at start") << QStringLiteral(" block-0");
        QTest::newRow("count message") << QStringLiteral("extensionCount-5");
        QTest::newRow("JSON") << QStringLiteral(R"({"unblockTime":0})");
    }
    void otherTextsAreIgnored()
    {
        WsPeer* gui = peer(QStringLiteral("client"));
        WsPeer* extension = peer(QStringLiteral("extension"));
        QVERIFY(gui && extension);
        QVERIFY(gui->waitForTexts(1));
        gui->takeTexts();
        gui->send(QStringLiteral("blockList-") + sitesA);
        gui->send(QStringLiteral("block-4102444800"));
        QVERIFY(gui->waitForTexts(1));
        // Two texts for the extension, an empty one for the list and then the list for the block.
        // The GUI gets only one, since its own list is not told back to it.
        QVERIFY(extension->waitForTexts(2));
        gui->takeTexts();
        extension->takeTexts();
        // Sets the time that the barrier will leave in the state; the expected value below relies
        // on it being 4102444801.
        nextBarrier = 4102444801;

        QFETCH(QString, message);
        const QByteArray before = savedState();
        sendThenBarrier(gui, message, gui, extension, {}, {}, sitesAJson);
        // The barrier is a real command, so the state cannot be the same as before. Only its
        // unblock time may differ; all the rest must be as it was.
        QJsonObject expected = QJsonDocument::fromJson(before).object();
        expected.insert(QLatin1String("unblockTime"), qint64(4102444801));
        QCOMPARE(fileState(), expected);
        QVERIFY(server->output().contains(QLatin1String("New socket connected")));
    }

    void numbersThatDoNotParse_data()
    {
        QTest::addColumn<QString>("message");
        // These columns hold the state after the message. The case starts from mode 2 and a time
        // of 4102444800, so a value set to 0 can be told from one left alone.
        QTest::addColumn<qint64>("unblockTime");
        QTest::addColumn<int>("appMode");
        // A number that does not parse is read as 0 and not ignored, so block-abc ends the running
        // block. The whole rest of the text must be a decimal integer: 12abc is not read as 12,
        // nor 1.5 as 1.
        QTest::newRow("block letters") << QStringLiteral("block-abc") << qint64(0) << 2;
        QTest::newRow("block trailing letters") << QStringLiteral("block-12abc") << qint64(0) << 2;
        QTest::newRow("block nothing") << QStringLiteral("block-") << qint64(0) << 2;
        QTest::newRow("block hex") << QStringLiteral("block-0x10") << qint64(0) << 2;
        QTest::newRow("block fraction") << QStringLiteral("block-1.5") << qint64(0) << 2;
        // Larger than a signed 64-bit integer can hold, so it fails to parse and gives 0 as well,
        // neither cut down nor clamped.
        QTest::newRow("block overflow") << QStringLiteral("block-99999999999999999999") << qint64(0) << 2;
        // The prefix ends at the first dash, which leaves -5 as the number.
        QTest::newRow("block negative") << QStringLiteral("block--5") << qint64(-5) << 2;
        // One more than the largest signed 32-bit integer, which shows that the time is kept in 64
        // bits all the way.
        QTest::newRow("block above 2^31") << QStringLiteral("block-2147483648") << qint64(2147483648) << 2;
        QTest::newRow("mode letters") << QStringLiteral("switchMode-x") << qint64(4102444800) << 0;
        QTest::newRow("mode nothing") << QStringLiteral("switchMode-") << qint64(4102444800) << 0;
        QTest::newRow("mode fraction") << QStringLiteral("switchMode-1.0") << qint64(4102444800) << 0;
        // This one does parse, and it is stored as it came: the state says 7.
        QTest::newRow("mode out of range") << QStringLiteral("switchMode-7") << qint64(4102444800) << 7;
    }
    void numbersThatDoNotParse()
    {
        // No site list: the once-a-second check leaves every unblock time alone.
        WsPeer* gui = peer(QStringLiteral("client"));
        QVERIFY(gui);
        gui->send(QStringLiteral("switchMode-2"));
        gui->send(QStringLiteral("block-4102444800"));
        QVERIFY(gui->waitForTexts(1));
        gui->takeTexts();

        QFETCH(QString, message);
        QFETCH(qint64, unblockTime);
        gui->send(message);
        // Saying hello again on the same socket asks for the state after `message` was handled,
        // with no need for a barrier or the file.
        gui->send(QStringLiteral("client"));
        // A changed time is pushed to its sender, a changed mode is not. So the block rows bring
        // three texts, the push, the state and the count, and the mode rows only the last two.
        const bool pushed = unblockTime != 4102444800;
        QVERIFY(gui->waitForTexts(pushed ? 3 : 2));
        const QStringList texts = gui->takeTexts();
        // The state is always next to last, with the count behind it: index 1 of three texts or
        // index 0 of two.
        const QJsonObject state = QJsonDocument::fromJson(texts.at(texts.size() - 2).toUtf8()).object();
        QCOMPARE(state.value(QLatin1String("unblockTime")).toInteger(), unblockTime);
        QTEST(state.value(QLatin1String("appMode")).toInt(), "appMode");
        if (pushed)
            QCOMPARE(texts.first(), unblockTimeMessage(unblockTime));
    }

    void fileHoldsTheFullStateText()
    {
        WsPeer* gui = peer(QStringLiteral("client"));
        QVERIFY(gui);
        gui->send(QStringLiteral("switchMode-2"));
        gui->send(QStringLiteral("blockList-") + sitesA);
        gui->send(QStringLiteral(R"(intervals-[{"days":"531","end":86400,"start":32400}])"));
        gui->send(QStringLiteral("block-4102444800"));
        // Four commands but one text, because only the block command is pushed to its sender. It
        // was sent last, so the three before it have been handled too.
        QVERIFY(gui->waitForTexts(1));

        // The keys come out in alphabetical order, not in the order of the commands, and the days
        // stay the string "531" with its digits as sent.
        const QString expected = QStringLiteral(R"({
    "appMode": 2,
    "blockList": {
        "isWhite": false,
        "sites": [
            "a.com"
        ]
    },
    "intervalList": [
        {
            "days": "531",
            "end": 86400,
            "start": 32400
        }
    ],
    "unblockTime": 4102444800
}
)");
        QCOMPARE(QString::fromUtf8(savedState()), expected);
        // Connects without a hello, as peer() would otherwise take the state that is compared here
        // with the file's text.
        WsPeer* second = peer();
        QVERIFY(second);
        second->send(QStringLiteral("client"));
        QVERIFY(second->waitForTexts(2));
        QCOMPARE(second->texts().first(), expected);
    }

    void pastBlockIsPushedThenEnded()
    {
        WsPeer* gui = peer(QStringLiteral("client"));
        WsPeer* extension = peer(QStringLiteral("extension"));
        QVERIFY(gui && extension);
        gui->send(QStringLiteral("blockList-") + sitesA);
        QVERIFY(extension->waitForTexts(1));
        // This is the count from the extension's hello; the GUI is not told its own list.
        QVERIFY(gui->waitForTexts(1));
        gui->takeTexts();
        extension->takeTexts();

        // Half a minute ago, so the block is over when it arrives. It is still stored and pushed
        // like any other time, and the next check then sets it to 0.
        const qint64 past = QDateTime::currentSecsSinceEpoch() - 30;
        gui->send(QStringLiteral("block-%1").arg(past));
        // Long enough for the binary, whose check runs once a second.
        QVERIFY(gui->waitForTexts(2, 3000));
        QVERIFY(extension->waitForTexts(2, 3000));
        QCOMPARE(gui->takeTexts(), QStringList({ unblockTimeMessage(past), unblockTimeMessage(0) }));
        QCOMPARE(extension->takeTexts(), QStringList({ sitesAJson, QString() }));
    }

    void extensionCount()
    {
        WsPeer* gui = peer(QStringLiteral("client"));
        QVERIFY(gui);
        gui->send(QStringLiteral("blockList-") + sitesA);
        gui->send(QStringLiteral("block-4102444800"));
        QVERIFY(gui->waitForTexts(1));
        gui->takeTexts();

        WsPeer* first = peer(QStringLiteral("extension"));
        WsPeer* second = peer(QStringLiteral("extension"));
        QVERIFY(first && second);
        QVERIFY(gui->waitForTexts(2));
        QCOMPARE(
            gui->takeTexts(), QStringList({ QStringLiteral("extensionCount-1"), QStringLiteral("extensionCount-2") }));

        // Differs from the time in force by one second, which is enough for a push to both
        // extensions.
        gui->send(QStringLiteral("block-4102444801"));
        QVERIFY(first->waitForTexts(1));
        QVERIFY(second->waitForTexts(1));
        // One text for the command and none for the arrival of the second extension: counts go to
        // the GUIs only.
        QVERIFY(first->receivesNothingMore());
        QCOMPARE(first->takeTexts(), QStringList(sitesAJson));
        QCOMPARE(second->takeTexts(), QStringList(sitesAJson));
        QVERIFY(gui->waitForTexts(1));
        gui->takeTexts();

        first->close();
        QVERIFY(gui->waitForTexts(1));
        QCOMPARE(gui->takeTexts(), QStringList(QStringLiteral("extensionCount-1")));
        // Read after the first close has been reported, so that one socket fewer stands for the
        // second extension alone.
        const int sockets = server->sockets();
        second->close();
        QVERIFY(gui->waitForTexts(1));
        QCOMPARE(gui->takeTexts(), QStringList(QStringLiteral("extensionCount-0")));
        QVERIFY(server->quietAfterClose(gui, sockets - 1));
    }

    // Local programs steer; browser extensions may only listen; our Chromium extension is the
    // only one of its family let in; web pages never are.
    void origins_data()
    {
        QTest::addColumn<QString>("origin");
        // "steers" means that all commands are obeyed, "listens" that the connection stands but
        // only the extension hello is taken, and "refused" that the handshake fails.
        QTest::addColumn<QString>("rights");
        const QString ours = QStringLiteral("chrome-extension://") + HsConstants::chromiumExtensionId;
        QTest::newRow("none") << QString() << "steers";
        QTest::newRow("our chrome-extension") << ours << "listens";
        // Neither the scheme nor the id is compared by case.
        QTest::newRow("our chrome-extension, capitals") << ours.toUpper() << "listens";
        QTest::newRow("another chrome-extension")
            << QStringLiteral("chrome-extension://hpgaknobcfejmdilpokjahgnbcmdefil") << "refused";
        QTest::newRow("chrome-extension x") << QStringLiteral("chrome-extension://x") << "refused";
        // The id alone is not enough; it counts only behind the chrome-extension scheme.
        QTest::newRow("our id under another scheme")
            << QStringLiteral("https://") + HsConstants::chromiumExtensionId << "refused";
        QTest::newRow("moz-extension") << QStringLiteral("moz-extension://6f1b7c3e-5d2a-4e8f-9b0c-1a2b3c4d5e6f")
                                       << "listens";
        QTest::newRow("extension") << QStringLiteral("extension://") << "listens";
        QTest::newRow("safari-web-extension") << QStringLiteral("safari-web-extension://x") << "listens";
        // A page from the server's own host and port is refused like every other web page.
        QTest::newRow("http") << QStringLiteral("http://localhost:40000") << "refused";
        QTest::newRow("https") << QStringLiteral("https://evil.example") << "refused";
        QTest::newRow("file") << QStringLiteral("file://") << "refused";
        // Browsers send the word null for pages without an origin of their own. It is not the same
        // as having no Origin header, which is how local programs connect.
        QTest::newRow("null") << QStringLiteral("null") << "refused";
        // The scheme's name appears in the host here, and in the next row it has no "://" behind
        // it. Neither makes an extension.
        QTest::newRow("scheme lookalike") << QStringLiteral("https://chrome-extension.example") << "refused";
        QTest::newRow("no scheme") << QStringLiteral("chrome-extension") << "refused";
    }
    void origins()
    {
        QFETCH(QString, origin);
        QFETCH(QString, rights);
        WsPeer* gui = peer(QStringLiteral("client"));
        QVERIFY(gui);
        gui->send(QStringLiteral("blockList-") + sitesA);
        gui->send(QStringLiteral("block-4102444800"));
        QVERIFY(gui->waitForTexts(1));
        gui->takeTexts();

        WsPeer subject(origin);
        QCOMPARE(subject.open(server->url()), rights != QLatin1String("refused"));
        const QString refusal = QStringLiteral("Refused connection from origin: ") + origin;
        if (rights == QLatin1String("refused")) {
            // The client may see the failed handshake before the log line has arrived, so the line
            // is waited for before anything is counted.
            QVERIFY(server->waitForOutput(refusal));
            QCOMPARE(server->output().count(QLatin1String("Refused")), 1);
            // The one connection logged is the GUI's; a refused peer never gets as far as that
            // line.
            QCOMPARE(server->output().count(QLatin1String("New socket connected")), 1);
            return;
        }
        QVERIFY(!server->output().contains(QLatin1String("Refused")));
        // Every command and the client hello, then the extension hello.
        for (const QString& text : { QStringLiteral("client"), QStringLiteral("block-0"),
                 QStringLiteral("switchMode-1"), QStringLiteral(R"(blockList-{"sites": []})"),
                 QStringLiteral("intervals-[]"), QStringLiteral("extension") })
            subject.send(text);
        if (rights == QLatin1String("steers")) {
            // The state, the count, then the pushes of the commands.
            QVERIFY(subject.waitForTexts(2));
            // The hello was sent before block-0, so the state still shows the running block. The
            // GUI's first text below then shows that block-0 was obeyed.
            QVERIFY(subject.texts().first().contains(QLatin1String("\"unblockTime\": 4102444800")));
            QVERIFY(gui->waitForTexts(1));
            QCOMPARE(gui->texts().first(), unblockTimeMessage(0));
            return;
        }
        // A listener hears the block state, nothing of the rules, and changes nothing; without our
        // extension's proof it is not counted.
        QVERIFY(subject.waitForTexts(1));
        QVERIFY(subject.receivesNothingMore());
        // The extension hello came last on this socket, so the five texts before it have been
        // handled by now. The block list as an answer also shows that block-0 did not end the
        // block.
        QCOMPARE(subject.texts(), QStringList(sitesAJson));
        QVERIFY(gui->waitForTexts(1));
        QVERIFY(gui->receivesNothingMore());
        // A count goes out for the hello even though this listener adds nothing to it.
        QCOMPARE(gui->texts().first(), QStringLiteral("extensionCount-0"));
        const QJsonObject state = fileState();
        QCOMPARE(state.value(QLatin1String("unblockTime")).toInteger(), 4102444800);
        QCOMPARE(state.value(QLatin1String("appMode")).toInt(), 0);
        QCOMPARE(state.value(QLatin1String("blockList")).toObject().value(QLatin1String("sites")).toArray().size(), 1);
        // Five texts were ignored, but the line is logged once per connection and not once per
        // text.
        QCOMPARE(server->output().count(QLatin1String("Ignoring everything but the extension hello from origin: ")), 1);
    }

    // The server tells the GUIs which browsers their extensions run in, from each extension
    // socket's handshake, right after the count; local programs run in none.
    void extensionBrowsers_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QByteArray>("userAgent");
        QTest::addColumn<QString>("query");
        // The JSON expected behind "extensionBrowsers-"; empty where that message must not come at
        // all.
        QTest::addColumn<QString>("told");
        const QString ours = QStringLiteral("chrome-extension://") + HsConstants::chromiumExtensionId;
        // Chrome and Chromium send the same user agent, so only the browser=... query can tell
        // them apart.
        const QByteArray chrome = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                  "Chrome/156.0.0.0 Safari/537.36";
        QTest::newRow("Firefox") << QStringLiteral("moz-extension://6f1b7c3e-5d2a-4e8f-9b0c-1a2b3c4d5e6f")
                                 << QByteArray("Mozilla/5.0 (X11; Linux x86_64; rv:153.0) Gecko/20100101 Firefox/153.0")
                                 << QString() << R"({"firefox":1})";
        QTest::newRow("Chrome, as its extension says") << ours << chrome << "browser=chrome"
                                                       << R"({"chrome":1})";
        QTest::newRow("Chromium, as its extension says") << ours << chrome << "browser=chromium"
                                                         << R"({"chromium":1})";
        QTest::newRow("Edge, from its user agent") << ours << chrome + " Edg/156.0.0.0" << QString() << R"({"edge":1})";
        // An unknown word in the query is passed over and the user agent decides, here by its OPR/
        // part.
        QTest::newRow("Opera, a word it does not know") << ours << chrome + " OPR/120.0.0.0"
                                                        << "browser=mosaic"
                                                        << R"({"opera":1})";
        QTest::newRow("a Chromium-family browser that says no more")
            << ours << chrome << QString() << R"({"chromium":1})";
        // Without an origin the program still counts as an extension, but no browser is reported
        // for it.
        QTest::newRow("a local program") << QString() << QByteArray("curl/8") << QString() << QString();
    }
    void extensionBrowsers()
    {
        QFETCH(QString, origin);
        QFETCH(QByteArray, userAgent);
        QFETCH(QString, query);
        QFETCH(QString, told);
        WsPeer* gui = peer(QStringLiteral("client"));
        QVERIFY(gui);
        WsPeer extension(origin);
        // With a query the address ends in /?browser=chrome, without one in a plain slash.
        QNetworkRequest request(QUrl(server->url() + QLatin1Char('/') + (query.isEmpty() ? QString() : "?" + query)));
        request.setRawHeader("User-Agent", userAgent);
        QVERIFY(extension.open(request));
        // The plain hello would not do: from an extension's origin it is answered but not counted,
        // and no browser would be told.
        extension.send(WsPeer::provenHello());
        QVERIFY(extension.waitForTexts(1));
        QVERIFY(gui->waitForTexts(1));
        QVERIFY(gui->receivesNothingMore());
        QStringList expected { QStringLiteral("extensionCount-1") };
        if (!told.isEmpty())
            expected << QStringLiteral("extensionBrowsers-") + told;
        QCOMPARE(gui->takeTexts(), expected);

        // A GUI that connects now is told at once; when the extension leaves, all are told.
        WsPeer late;
        QVERIFY(late.open(server->url()));
        late.send(QStringLiteral("client"));
        // One more than the GUI got, because a new client is told the full state first; mid(1)
        // drops it again.
        QVERIFY(late.waitForTexts(int(expected.size()) + 1));
        QCOMPARE(late.takeTexts().mid(1), expected);
        const int sockets = server->sockets();
        extension.close();
        expected = QStringList { QStringLiteral("extensionCount-0") };
        // Once the last browser is gone an empty object is pushed, so the GUIs can clear what they
        // show. For a local program nothing was told before and nothing is taken back.
        if (!told.isEmpty())
            expected << QStringLiteral("extensionBrowsers-{}");
        QVERIFY(gui->waitForTexts(int(expected.size())));
        QVERIFY(late.waitForTexts(int(expected.size())));
        QVERIFY(server->quietAfterClose(gui, sockets - 1));
        QCOMPARE(gui->takeTexts(), expected);
        QCOMPARE(late.takeTexts(), expected);
    }

    // Only our own extension's hello counts a listener for the coverage: it carries the proof that
    // only the extension's files hold. A program that may steer counts with either hello.
    void extensionProof_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("hello");
        QTest::addColumn<QStringList>("told");
        const QString ours = QStringLiteral("chrome-extension://") + HsConstants::chromiumExtensionId;
        const QString firefox = QStringLiteral("moz-extension://6f1b7c3e-5d2a-4e8f-9b0c-1a2b3c4d5e6f");
        const QString proven = WsPeer::provenHello();
        // Keeps prefix and length and changes just the last character, to 1 if it was 0 and to 0
        // otherwise. It can never equal the real proof, and only a comparison of the whole text
        // can turn it down.
        const QString forged = proven.left(proven.size() - 1) + (proven.endsWith(QLatin1Char('0')) ? "1" : "0");
        // An uncounted hello still pushes a count, which stays at 0, and no browsers.
        const QStringList none { QStringLiteral("extensionCount-0") };
        QTest::newRow("our origin, proven") << ours << proven
                                            << QStringList { QStringLiteral("extensionCount-1"),
                                                   QStringLiteral(R"(extensionBrowsers-{"chromium":1})") };
        QTest::newRow("our origin, plain hello") << ours << QStringLiteral("extension") << none;
        QTest::newRow("our origin, another proof") << ours << forged << none;
        QTest::newRow("our origin, a proof too short") << ours << proven.chopped(1) << none;
        QTest::newRow("our origin, no proof") << ours << QStringLiteral("extension-") << none;
        QTest::newRow("a Firefox add-on, plain hello") << firefox << QStringLiteral("extension") << none;
        QTest::newRow("a Firefox add-on, another proof") << firefox << forged << none;
        QTest::newRow("a Firefox add-on, proven")
            << firefox << proven
            << QStringList { QStringLiteral("extensionCount-1"), QStringLiteral(R"(extensionBrowsers-{"firefox":1})") };
        // With no origin the plain hello is enough to be counted. No browser is told in either of
        // these rows, proof or not.
        QTest::newRow("a local program, plain hello")
            << QString() << QStringLiteral("extension") << QStringList { QStringLiteral("extensionCount-1") };
        QTest::newRow("a local program, proven")
            << QString() << proven << QStringList { QStringLiteral("extensionCount-1") };
    }
    void extensionProof()
    {
        QFETCH(QString, origin);
        QFETCH(QString, hello);
        QFETCH(QStringList, told);
        WsPeer* gui = peer(QStringLiteral("client"));
        QVERIFY(gui);
        WsPeer extension(origin);
        QVERIFY(extension.open(server->url()));
        extension.send(hello);
        // Every one of them listens.
        QVERIFY(extension.waitForTexts(1));
        QCOMPARE(extension.texts(), QStringList(QString()));
        QVERIFY(gui->waitForTexts(1));
        QVERIFY(gui->receivesNothingMore());
        QCOMPARE(gui->takeTexts(), told);
        // The proof is no one's to read in the log, nor is what was sent for one.
        QVERIFY(!server->output().contains(QLatin1String(HUSHWELL_EXTENSION_PROOF)));
        // Shorter hellos carry no proof, and a word like "extension" may well stand in a log line
        // by itself, so only a text with something behind the prefix is looked for.
        if (hello.size() > HsProtocol::extensionProofPrefix.size())
            QVERIFY(!server->output().contains(hello));
    }

    // QWebSocket leaves an empty origin out; a header present but empty must be accepted too.
    void emptyOriginHeader_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("empty") << QByteArray("Origin:\r\n") << QByteArray("HTTP/1.1 101");
        QTest::newRow("blank") << QByteArray("Origin: \r\n") << QByteArray("HTTP/1.1 101");
        QTest::newRow("web page") << QByteArray("Origin: http://a.example\r\n") << QByteArray("HTTP/1.1 403");
    }
    void emptyOriginHeader()
    {
        QFETCH(QByteArray, header);
        // A bare TCP socket, so that the handshake can be written by hand with exactly the header
        // line under test.
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), server->port());
        QVERIFY(socket.waitForConnected(3000));
        // Each header row brings its own line end. The "\r\n" after it is the blank line that
        // closes the request; without it the server would go on waiting for headers.
        socket.write("GET / HTTP/1.1\r\nHost: localhost:" + QByteArray::number(server->port())
            + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
            + header + "\r\n");
        // Also ends when the connection drops, so a server that hangs up without an answer fails
        // the comparison at once and not after three seconds.
        QVERIFY(waitUntil(
            [&socket] { return socket.canReadLine() || socket.state() != QAbstractSocket::ConnectedState; }, 3000));
        // Twelve characters cover "HTTP/1.1 101", the version and the status code. The reason
        // phrase behind them is not compared.
        QTEST(socket.readLine().left(12), "status");
    }

    void bothLoopbackFamilies_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("peerAddress");
        QTest::newRow("IPv4") << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1:");
        QTest::newRow("IPv6") << QStringLiteral("[::1]") << QStringLiteral("::1:");
        // The name may resolve to either family, so no address is given and any logged connection
        // will do.
        QTest::newRow("localhost") << QStringLiteral("localhost") << QString();
    }
    void bothLoopbackFamilies()
    {
        QFETCH(QString, host);
        QFETCH(QString, peerAddress);
        // Skips only the IPv6 row, and only where the machine has no such address; the other rows
        // still run.
        if (host.contains(QLatin1String("::1"))
            && !QNetworkInterface::allAddresses().contains(QHostAddress::LocalHostIPv6))
            QSKIP("no IPv6 loopback on this machine");
        WsPeer* gui = peer(QStringLiteral("client"), server->url(host));
        QVERIFY(gui);
        QVERIFY(server->waitForOutput(QStringLiteral("New socket connected with address: ") + peerAddress));
        // A command and its push show that the connection carries texts both ways, beyond the
        // handshake.
        gui->send(QStringLiteral("block-4102444800"));
        QVERIFY(gui->waitForTexts(1));
        QCOMPARE(gui->last(), unblockTimeMessage(4102444800));
    }
};

// Runs the cases with an event loop but without a GUI application, so no display is needed. The
// moc include after it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestServerProtocol)
#include "tst_serverprotocol.moc"
