// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What the real hushwell-server keeps: every change across an orderly stop, only rules that read
// back at the next start, its rules file whatever stands at its path, and its service whoever
// reads its log.
#include "eventwait.h"
#include "serverprocess.h"
#include "testfiles.h"
#include "wspeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 farEnd = Q_INT64_C(4102444800);

QString blockListCommand(const QJsonObject& list)
{
    return QStringLiteral("blockList-") + QString::fromUtf8(QJsonDocument(list).toJson());
}

QJsonObject sites(int count, const QString& name)
{
    QJsonArray list;
    for (int n = 0; n < count; ++n)
        list.append(QStringLiteral("%1-%2.example.com").arg(name).arg(n));
    return { { "isWhite", false }, { "sites", list } };
}

// A block list whose "x" holds arrays `depth` - 1 deep, so that the list is `depth` levels deep.
QString nestedCommand(int depth)
{
    return QStringLiteral(R"(blockList-{"sites":["a.com"],"x":)") + QStringLiteral("[").repeated(depth - 1)
        + QStringLiteral("]").repeated(depth - 1) + QStringLiteral("}");
}

// The full state text a new GUI is sent on its hello.
QString stateOnHello(int timeoutMs = 5000)
{
    WsPeer gui;
    if (!gui.open(ServerProcess::url(), timeoutMs))
        return QStringLiteral("<no connection>");
    gui.send(QStringLiteral("client"));
    return gui.waitForTexts(2, timeoutMs) ? gui.texts().first() : QStringLiteral("<no reply>");
}

// Sends `command` as a GUI and waits until the server has handled it.
bool handled(const QString& command)
{
    WsPeer gui;
    if (!gui.open())
        return false;
    gui.send(QStringLiteral("client"));
    gui.send(command);
    return gui.waitForTexts(2) && gui.sync(20000);
}

bool isRegularFile(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads from a non-blocking descriptor until `text` has come or the time is up.
bool readUntil(int fd, QByteArray* seen, const QByteArray& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!seen->contains(text)) {
        if (clock.elapsed() > timeoutMs)
            return false;
        pollfd ready { fd, POLLIN, 0 };
        if (::poll(&ready, 1, 50) == 1) {
            char buffer[4096];
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count > 0)
                seen->append(buffer, count);
        }
    }
    return true;
}
} // namespace

class TestServerState : public QObject {
    Q_OBJECT

private slots:
    // A service manager, Ctrl+C or the end of the session right after a change: the change is on
    // disk and the server ends normally.
    void stopSignals_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << SIGTERM << QStringLiteral("SIGTERM");
        QTest::newRow("SIGINT") << SIGINT << QStringLiteral("SIGINT");
        QTest::newRow("SIGHUP") << SIGHUP << QStringLiteral("SIGHUP");
    }
    void stopSignals()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        QVERIFY(gui.waitForTexts(2));
        gui.send(blockListCommand(sites(50, name)));
        gui.send(QStringLiteral("block-%1").arg(farEnd));
        // The push of the new end time: both commands have been handled, neither saved yet.
        QVERIFY(gui.waitForTexts(3));
        QVERIFY(gui.last().contains(QString::number(farEnd)));

        QCOMPARE(server.stopWith(signal), 0);
        QVERIFY2(server.output().contains(QStringLiteral("Stopping on ") + name), qPrintable(server.output()));
        const QByteArray saved = server.readRulesFile();
        QVERIFY2(saved.contains(QByteArray::number(farEnd)), saved.constData());
        QVERIFY(saved.contains((name + QStringLiteral("-49.example.com")).toUtf8()));
        // And reads back.
        QVERIFY2(server.start(), qPrintable(server.output()));
        QVERIFY(stateOnHello().contains(name + QStringLiteral("-49.example.com")));
    }

    // Whatever a command leaves in the rules reads back whole at the next start.
    void acceptedReadsBack_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("block list nested 1024 levels, as deep as a message may be") << nestedCommand(1024) << false;
        QTest::newRow("block list nested 17 levels") << nestedCommand(17) << false;
        QTest::newRow("block list nested 16 levels") << nestedCommand(16) << true;
        QJsonArray cyrillic;
        for (int n = 0; n < 2000; ++n)
            cyrillic.append(QStringLiteral("сайт-%1.пример.рф/путь").arg(n));
        QTest::newRow("Cyrillic sites") << blockListCommand({ { "isWhite", true }, { "sites", cyrillic } }) << true;
        QTest::newRow("control characters and quotes")
            << blockListCommand({ { "sites", QJsonArray { QStringLiteral("a\"b\\c\u0001\t.example") } },
                   { "note", QStringLiteral("\U0001F600") } })
            << true;
        QTest::newRow("schedule") << QStringLiteral(R"(intervals-[{"days":"135","end":61200,"start":32400}])") << true;
    }
    void acceptedReadsBack()
    {
        QFETCH(QString, command);
        QFETCH(bool, accepted);
        ServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.output()));
        const QString before = stateOnHello();
        QVERIFY(handled(command));
        const QString after = stateOnHello();
        QCOMPARE(after != before, accepted);
        if (accepted)
            QTRY_COMPARE(QString::fromUtf8(server.readRulesFile()), after);
        QVERIFY(handled(QStringLiteral("block-%1").arg(farEnd)));
        const QString stored = stateOnHello();
        QTRY_COMPARE(QString::fromUtf8(server.readRulesFile()), stored);

        server.stop();
        QVERIFY2(server.start(), qPrintable(server.output()));
        QCOMPARE(stateOnHello(), stored);
        QVERIFY2(!server.output().contains(QLatin1String("could not be read")), qPrintable(server.output()));
    }

    // Something else at the rules file's path: the server starts at once, never writes through
    // it, and keeps a regular file there from the first change on.
    void oddRulesFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expectedState");
        QTest::newRow("link to another file") << QStringLiteral("symlink") << QStringLiteral("kept.example");
        QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("\"appMode\": 0");
        QTest::newRow("link to /dev/zero") << QStringLiteral("zero") << QStringLiteral("\"appMode\": 0");
        QTest::newRow("file larger than any rules") << QStringLiteral("large") << QStringLiteral("\"appMode\": 0");
        QTest::newRow("deeply nested file") << QStringLiteral("nested") << QString::number(farEnd);
    }
    void oddRulesFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expectedState);
        ServerProcess server;
        const QString path = server.rulesFile();
        QVERIFY(QDir().mkpath(server.dataFolder()));
        const QString other = server.root() + QStringLiteral("/other.json");
        const QByteArray otherContent
            = QJsonDocument(QJsonObject { { "appMode", 2 },
                                { "blockList", QJsonObject { { "sites", QJsonArray { "kept.example" } } } } })
                  .toJson();
        QByteArray oddContent;
        if (kind == QLatin1String("symlink")) {
            QVERIFY(TestFiles::write(other, otherContent));
            QVERIFY(QFile::link(other, path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("large")) {
            oddContent = QByteArray(33 * 1024 * 1024, ' ');
            QVERIFY(TestFiles::write(path, oddContent));
        } else {
            // Compact, 1.2 MB: several thousand times that once written Indented.
            const QByteArray deep = QByteArray(1000, '[') + QByteArray(1000, ']');
            QByteArray nested = "{\"unblockTime\":" + QByteArray::number(farEnd) + ",\"blockList\":{\"x\":[" + deep;
            for (int n = 0; n < 600; ++n)
                nested += ',' + deep;
            oddContent = nested + "]}}";
            QVERIFY(TestFiles::write(path, oddContent));
        }

        QVERIFY2(server.start(5000), qPrintable(server.output()));
        const QString state = stateOnHello();
        QVERIFY2(state.contains(expectedState), qPrintable(state));
        QVERIFY(handled(QStringLiteral("switchMode-1")));
        QTRY_VERIFY(isRegularFile(path) && server.readRulesFile().contains("\"appMode\": 1"));
        QCOMPARE(QString::fromUtf8(server.readRulesFile()), stateOnHello());
        QVERIFY(server.isRunning());

        if (kind == QLatin1String("symlink"))
            QCOMPARE(TestFiles::read(other), otherContent);
        if (!oddContent.isEmpty()) {
            // What could not be read is kept beside the file.
            const QStringList copies
                = QDir(server.dataFolder())
                      .entryList({ QStringLiteral("hushwell-server.json.corrupt-*") }, QDir::Files);
            QCOMPARE(copies.size(), 1);
            QCOMPARE(TestFiles::read(server.dataFolder() + copies.first()), oddContent);
        }
    }

    // The log goes to a pipe whose reader has gone, or stopped reading: the server goes on serving
    // and keeps its lock, dropping the lines that do not fit.
    void logReader_data()
    {
        QTest::addColumn<bool>("readerGone");
        QTest::newRow("reader gone") << true;
        QTest::newRow("reader stalls") << false;
    }
    void logReader()
    {
        QFETCH(bool, readerGone);
        ServerProcess server;
        const QString fifo = server.root() + QStringLiteral("/log");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        // A small pipe fills after a few dozen lines.
        ::fcntl(reader, F_SETPIPE_SZ, 4096);
        QProcess& process = server.process();
        process.setProcessEnvironment(server.environment());
        process.setStandardOutputFile(fifo);
        process.setStandardErrorFile(fifo);
        process.start(ServerProcess::binary(), {});
        QByteArray log;
        QVERIFY2(readUntil(reader, &log, "Server is up!", 10000), log.constData());
        if (readerGone) {
            ::close(reader);
            reader = -1;
        }

        // Every message and every connection is a log line.
        WsPeer flood;
        QVERIFY(flood.open());
        for (int n = 0; n < 3000; ++n)
            flood.send(QStringLiteral("switchMode-%1").arg(n % 2 ? 0 : 2));
        QVERIFY(flood.sync(20000));
        for (int n = 0; n < 20; ++n)
            QVERIFY(stateOnHello(3000).startsWith(QLatin1Char('{')));
        QCOMPARE(process.state(), QProcess::Running);
        // It still holds its lock.
        ServerProcess second(server);
        QCOMPARE(second.runToExit(), 1);
        QVERIFY(second.output().contains(QLatin1String("Server already running")));

        if (!readerGone) {
            // Read again, the log says how much it lost.
            QByteArray rest;
            readUntil(reader, &rest, "\n", 1000);
            QVERIFY(stateOnHello().startsWith(QLatin1Char('{')));
            QVERIFY2(readUntil(reader, &rest, "log lines dropped", 5000), rest.right(2000).constData());
            ::close(reader);
        }
        QCOMPARE(server.stopWith(SIGTERM), 0);
    }

    // However a peer floods the log, it grows by a bounded amount: repeats are folded into a
    // count, a flood of different texts is cut to a rate. The file the GUI gives a server it
    // starts (in the runtime folder, which is memory) is kept below its cap: the full file moves
    // to ".old" and a new one begins.
    void boundedLog_data()
    {
        QTest::addColumn<bool>("sameText");
        QTest::addColumn<bool>("guiLogFile");
        QTest::newRow("the same text again and again") << true << false;
        QTest::newRow("different texts without end") << false << false;
        QTest::newRow("different texts, into the GUI's log file nearly full") << false << true;
    }
    void boundedLog()
    {
        QFETCH(bool, sameText);
        QFETCH(bool, guiLogFile);
        const qint64 cap = 1024 * 1024;
        ServerProcess server;
        const QString logFile = server.runtimeFolder() + QStringLiteral("/HushwellServer.log");
        const QByteArray filler = QByteArray("an older line\n").repeated(int((cap - 100 * 1024) / 14));
        const auto log = [&] {
            return guiLogFile ? TestFiles::read(logFile + QStringLiteral(".old")) + TestFiles::read(logFile)
                              : server.output().toUtf8();
        };
        QElapsedTimer clock;
        clock.start();
        if (guiLogFile) {
            // As the GUI starts it, with a file that an earlier run has almost filled.
            QVERIFY(TestFiles::write(logFile, filler));
            QProcess& process = server.process();
            process.setProcessEnvironment(server.environment());
            process.setProcessChannelMode(QProcess::SeparateChannels);
            process.setStandardOutputFile(logFile, QIODevice::Append);
            process.setStandardErrorFile(logFile, QIODevice::Append);
            process.start(ServerProcess::binary(), {});
            QVERIFY(waitUntil([&] { return log().contains("Server is up!"); }, 10000));
        } else {
            QVERIFY2(server.start(), qPrintable(server.output()));
        }

        WsPeer flood;
        QVERIFY(flood.open());
        const int texts = 20000;
        for (int n = 0; n < texts; ++n)
            flood.send(sameText ? QStringLiteral("hello?") : QStringLiteral("hello %1?").arg(n).leftJustified(250));
        QVERIFY(flood.sync(30000));
        QVERIFY(stateOnHello().startsWith(QLatin1Char('{')));
        // Past the flood the rate lets lines through again; the note of what was left out comes
        // with the next line.
        runEventsFor(500);
        QVERIFY(stateOnHello().startsWith(QLatin1Char('{')));

        const QByteArray written = log().mid(guiLogFile ? filler.size() : 0);
        const qint64 bound = 256 * 1024 + 4 * 1024 * (clock.elapsed() / 1000 + 1) + 4096;
        QVERIFY2(written.size() < bound, qPrintable(QStringLiteral("%1 bytes logged").arg(written.size())));
        if (sameText) {
            QCOMPARE(written.count("\"hello?\""), 1);
            QVERIFY2(written.contains("more times)"), written.right(1000).constData());
        } else {
            QVERIFY2(written.contains("log lines dropped: too many in a short time"), written.right(1000).constData());
        }
        if (guiLogFile) {
            QVERIFY(TestFiles::read(logFile + QStringLiteral(".old")).startsWith(filler));
            QVERIFY(QFileInfo(logFile).size() < cap);
            QVERIFY(QFileInfo(logFile + QStringLiteral(".old")).size() < cap + 64 * 1024);
        }
        QCOMPARE(server.stopWith(SIGTERM), 0);
        if (guiLogFile)
            QVERIFY2(TestFiles::read(logFile).contains("Stopping on SIGTERM"), TestFiles::read(logFile).right(500).constData());
    }
};

QTEST_GUILESS_MAIN(TestServerState)
#include "tst_serverstate.moc"
