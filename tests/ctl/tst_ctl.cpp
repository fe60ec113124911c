// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// hushwellctl against the real hushwell-server in a throw-away home, as a shell runs it.
#include "eventwait.h"
#include "serverprocess.h"
#include "testfiles.h"
#include "wspeer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {
// The outcome of one hushwellctl run. The exit code stays -1 when the program did not start, did
// not finish in time or crashed, which matches none of the codes 0 to 3 that the tests expect.
struct Run {
    int exit = -1;
    QString out;
    QString err;
};

// Whole seconds since the epoch, the unit in which unblockTime is stored and compared.
qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Builds the rules file a server starts from. As status() shows, mode 1 is Schedule and 2 is
// Pomodoro; 0 is Timer. An unblockTime of 0 means that no block runs, any other is the second at
// which the block ends. The interval list is always empty.
QByteArray rules(int mode, qint64 unblockTime, const QStringList& sites, bool white = false)
{
    const QJsonObject state {
        { "appMode", mode },
        { "unblockTime", unblockTime },
        { "blockList", QJsonObject { { "isWhite", white }, { "sites", QJsonArray::fromStringList(sites) } } },
        { "intervalList", QJsonArray() },
    };
    return QJsonDocument(state).toJson();
}
} // namespace

class TestCtl : public QObject {
    Q_OBJECT

private:
    // Null until startServer() and again after cleanup(); environment() chooses the home directory
    // by that.
    std::unique_ptr<ServerProcess> server;

    // A server whose rules file holds these rules.
    bool startServer(const QByteArray& rulesFile = QByteArray())
    {
        // A second call within one test replaces the server: the new object is built first, then
        // the assignment destroys the old one, all before start(). Nothing the first server held
        // is carried over, which status(), import() and exportRoundTrip() rely on.
        server = std::make_unique<ServerProcess>();
        if (!rulesFile.isEmpty() && !server->writeRulesFile(rulesFile))
            return false;
        return server->start();
    }

    // The environment for one run of the program. LC_ALL and LC_MESSAGES override LANG, and
    // LANGUAGE can override the language of messages, so all three are removed; otherwise the
    // settings of the machine that runs the tests would decide the texts compared here. The
    // default gives the English ones.
    QProcessEnvironment environment(const QString& language = QStringLiteral("C.UTF-8")) const
    {
        // With a server, even a stopped one, the program shares its environment; without one it
        // gets the test's own temporary home.
        QProcessEnvironment env = server ? server->environment() : ServerProcess::homeEnvironment(m_home.path());
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LANG"), language);
        return env;
    }

    // Runs the program to its end and collects what it wrote. An empty env stands for "not given"
    // and is replaced by environment(), so a truly empty environment cannot be asked for. Standard
    // input is a pipe here, not a terminal, which the "unlock without a terminal" row depends on.
    Run ctl(const QStringList& arguments, const QByteArray& input = QByteArray(),
        const QProcessEnvironment& env = QProcessEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(env.isEmpty() ? environment() : env);
        process.start(QStringLiteral(HUSHWELLCTL_BIN), arguments);
        process.write(input);
        // Ends the input once the bytes above are written. Without this, a command that reads
        // standard input to its end, such as "sites import -", would wait until the time limit.
        process.closeWriteChannel();
        Run run;
        // On a timeout the QProcess destructor kills the program, so no stray process outlives the
        // call.
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exit = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The server's state as a new GUI is told it.
    QJsonObject state()
    {
        // Each call is a new connection that introduces itself with "client" and takes the first
        // text it gets as the state. If connecting or waiting fails the result is an empty object,
        // in which every key is missing.
        WsPeer gui;
        if (!gui.open(server->url()))
            return {};
        gui.send(QStringLiteral("client"));
        if (!gui.waitForTexts(1))
            return {};
        return QJsonDocument::fromJson(gui.texts().first().toUtf8()).object();
    }

    // The addresses in the server's own order, so comparisons with this list check the order too.
    QStringList sites()
    {
        QStringList list;
        for (const QJsonValue& site : state().value("blockList").toObject().value("sites").toArray())
            list << site.toString();
        return list;
    }

    // Writes a file into the temporary home and returns its path, or an empty string when writing
    // fails.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_home.filePath(name);
        return TestFiles::write(path, content) ? path : QString();
    }

    // Shared by all tests of this object and removed with it. A file written by one test is still
    // there for the next, so a reused name such as more.txt is written anew by each data row.
    QTemporaryDir m_home;

private slots:
    // Qt Test calls this after every test function and every data row, also when a check failed
    // and returned early. So noServer() can count on finding no server left over.
    void cleanup() { server.reset(); }

    // The figures of the server's history, read from its file with or without a server.
    void history()
    {
        // Mode 0 with no block running, so the only block in the history is the one the gui peer
        // starts and ends below.
        QVERIFY(startServer(rules(0, 0, { "news.example.org" })));
        WsPeer gui;
        WsPeer extension;
        QVERIFY(gui.open(server->url()) && extension.open(server->url()));
        extension.send(QStringLiteral("extension"));
        // Three attempts on one host and one on another: 4 in all, with news.example.org first
        // among the top sites with 3.
        for (int i = 0; i < 3; ++i)
            extension.send(QStringLiteral("attempt-news.example.org"));
        extension.send(QStringLiteral("attempt-video.example.com"));
        // A block due to end in ten minutes, ended at once by "block-0". It must count as one
        // early unlock and not as a completed block.
        gui.send(QStringLiteral("block-%1").arg(now() + 600));
        gui.send(QStringLiteral("block-0"));
        QVERIFY(gui.sync() && extension.sync());
        // The server writes in a thread of its own; a stop writes what is left.
        server->stop();

        // The server is stopped but its object still exists, so ctl() runs in the same home and
        // the figures can only come from the file.
        const Run json = ctl({ "history", "--json", "--days", "3" });
        QCOMPARE(json.exit, 0);
        const QJsonObject figures = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(figures.value("days").toArray().size(), 3);
        QCOMPARE(figures.value("attempts").toInt(), 4);
        QCOMPARE(figures.value("earlyUnlocks").toInt(), 1);
        // The default of -1 tells a missing key from a real 0.
        QCOMPARE(figures.value("completedBlocks").toInt(-1), 0);
        QCOMPARE(figures.value("topSites").toArray().first().toObject().value("host").toString(),
            QStringLiteral("news.example.org"));
        QCOMPARE(figures.value("topSites").toArray().first().toObject().value("attempts").toInt(), 3);

        const Run text = ctl({ "history" });
        QCOMPARE(text.exit, 0);
        QVERIFY2(text.out.startsWith(QLatin1String("Focus time in the last 7 days: ")), qPrintable(text.out));
        // Without an option the report covers 7 days, with a line for each, also those without
        // attempts. The searched text leaves out the plural ending, so it matches both "1 blocked
        // attempt" and "4 blocked attempts".
        QCOMPARE(text.out.count(QStringLiteral(" blocked attempt")), 7);
        QVERIFY2(text.out.contains(QLatin1String("  4 blocked attempts\n")), qPrintable(text.out));
        QVERIFY(text.out.contains(QLatin1String("Early unlocks: 1\n")));
        QVERIFY(text.out.contains(QLatin1String("Streak: 0 days in a row")));
        QVERIFY(text.out.contains(QLatin1String("       3  news.example.org\n")));
        // Russian has several plural forms: 1 takes "день" and 4 takes "попытки". One day and four
        // attempts check that the right form is picked for each number.
        const Run russian = ctl({ "history", "--days", "1" }, {}, environment(QStringLiteral("ru_RU.UTF-8")));
        QVERIFY2(russian.out.startsWith(QStringLiteral("Время фокуса за последний 1 день")), qPrintable(russian.out));
        QVERIFY2(russian.out.contains(QStringLiteral("4 попытки открыть")), qPrintable(russian.out));

        // Zero days, a missing number and an unknown option are all usage errors, which exit with
        // 2.
        for (const QStringList& arguments : { QStringList { "history", "--days", "0" },
                 QStringList { "history", "--days" }, QStringList { "history", "--csv" } })
            QCOMPARE(ctl(arguments).exit, 2);
    }

    // Exit code 3 is kept for an unreachable server, apart from 2 for bad usage and 1 for a
    // refusal. The message goes to standard error and standard output stays empty, so a script
    // reading the output gets nothing to misread.
    void noServer()
    {
        for (const QStringList& arguments : { QStringList { "status" }, QStringList { "block", "25m" },
                 QStringList { "sites", "add", "example.com" }, QStringList { "unlock" } }) {
            const Run run = ctl(arguments);
            QCOMPARE(run.exit, 3);
            QVERIFY2(run.err.startsWith(QLatin1String("Cannot reach hushwell-server at ws://localhost:40000.")),
                qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
        // In the user's language.
        const Run russian = ctl({ "status" }, {}, environment(QStringLiteral("ru_RU.UTF-8")));
        QCOMPARE(russian.exit, 3);
        QVERIFY2(russian.err.startsWith(QStringLiteral("Нет связи с hushwell-server")), qPrintable(russian.err));
        // Bad usage is told before any server is looked for.
        for (const QStringList& arguments :
            { QStringList(), QStringList { "frobnicate" }, QStringList { "block", "soon" },
                QStringList { "mode", "turbo" }, QStringList { "sites" }, QStringList { "status", "--xml" } }) {
            const Run run = ctl(arguments);
            // No server runs here, so an exit code of 3 would mean that the program tried to
            // connect before it checked its arguments.
            QVERIFY2(run.exit == 2, qPrintable(arguments.join(' ') + ": " + run.err));
            QVERIFY(run.err.contains(QLatin1String("hushwellctl help")));
        }
        const Run help = ctl({ "help" });
        QCOMPARE(help.exit, 0);
        // Every command has to start a line of its own in the help, indented by two spaces; a
        // mention within a sentence does not count.
        for (const char* command : { "status", "block", "mode", "sites", "unlock" })
            QVERIFY(help.out.contains(QLatin1String("\n  ") + QLatin1String(command)));
    }

    void status()
    {
        // Two sites and no block, in Schedule mode. The second site has a non-Latin name, and both
        // count.
        QVERIFY(startServer(rules(1, 0, { "news.example.org", "пример.рф" })));
        Run run = ctl({ "status" });
        QCOMPARE(run.exit, 0);
        QCOMPARE(run.out, QStringLiteral("Mode: Schedule\nBlock: none\nSites: 2\nExtensions: none connected\n"));
        run = ctl({ "status", "--json" });
        QCOMPARE(run.exit, 0);
        QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(json.value("mode").toString(), QStringLiteral("schedule"));
        // The defaults in these checks are the opposite of the expected value, or -1 where 0 is
        // expected, so that a missing key fails instead of passing as false or 0.
        QCOMPARE(json.value("blocking").toBool(true), false);
        QCOMPARE(json.value("unblockTime").toInteger(-1), 0);
        QCOMPARE(json.value("sites").toInt(), 2);
        QCOMPARE(json.value("extensions").toInt(-1), 0);
        // One newline in the whole output, at its end: the JSON is a single line that a script can
        // read as one record.
        QVERIFY(run.out.endsWith(QLatin1String("}\n")) && run.out.count(QLatin1Char('\n')) == 1);

        // A block of an hour, a white list, our extension in Firefox and a local one.
        const qint64 end = now() + 3600;
        QVERIFY(startServer(rules(2, end, { "work.example.org" }, true)));
        WsPeer firefox(QStringLiteral("moz-extension://6f1b7c3e-5d2a-4e8f-9b0c-1a2b3c4d5e6f"));
        QNetworkRequest request(QUrl(server->url()));
        // The browser is told by this header: this connection is the one expected under "firefox"
        // below, while the local peer counts only towards the total of 2.
        request.setRawHeader("User-Agent", "Mozilla/5.0 (X11; Linux x86_64; rv:153.0) Gecko/20100101 Firefox/153.0");
        QVERIFY(firefox.open(request));
        firefox.send(WsPeer::provenHello());
        WsPeer local;
        QVERIFY(local.open(server->url()));
        local.send(QStringLiteral("extension"));
        // Both connections must have been answered before the status is asked for; otherwise the
        // program could still count fewer than two extensions.
        QVERIFY(firefox.waitForTexts(1) && local.waitForTexts(1));
        QVERIFY(local.sync());

        run = ctl({ "status" });
        QCOMPARE(run.exit, 0);
        const QString until = QDateTime::fromSecsSinceEpoch(end).toString(QStringLiteral("HH:mm"));
        // The time left depends on how long the test has taken since end was computed: 01:00:00
        // within the first second, 00:59:58 two seconds later. The pattern allows nearly a minute
        // for that. \A and \z make it cover the whole output, so an extra line fails.
        const QRegularExpression text(QStringLiteral(
            "\\AMode: Pomodoro\\nBlock: until %1, (00:59:[0-5]\\d|01:00:00) left\\nSites: 1 \\(white list\\)\\n"
            "Extensions: 2 \\(Firefox: 1\\)\\n\\z")
                                          .arg(until));
        QVERIFY2(text.match(run.out).hasMatch(), qPrintable(run.out));
        json = QJsonDocument::fromJson(ctl({ "status", "--json" }).out.toUtf8()).object();
        QCOMPARE(json.value("mode").toString(), QStringLiteral("pomodoro"));
        QCOMPARE(json.value("blocking").toBool(), true);
        QCOMPARE(json.value("unblockTime").toInteger(), end);
        QCOMPARE(json.value("whiteList").toBool(), true);
        QCOMPARE(json.value("extensions").toInt(), 2);
        // The whole object is compared, so the local extension must not appear under any browser
        // name.
        QCOMPARE(json.value("browsers").toObject(), (QJsonObject { { "firefox", 1 } }));
    }

    void block_data()
    {
        // A row gives the mode and sites the server starts with, the words after "block", and the
        // expected exit code and length. The accepted rows start from all three modes, since each
        // must end in Timer mode.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit");
        QTest::addColumn<qint64>("seconds"); // of the block that results, 0 for none

        const QStringList some { "news.example.org" };
        QTest::newRow("25m in Timer mode") << 0 << some << QStringList { "25m" } << 0 << qint64(1500);
        QTest::newRow("1h30m from Schedule mode") << 1 << some << QStringList { "1h30m" } << 0 << qint64(5400);
        QTest::newRow("90 from Pomodoro mode") << 2 << some << QStringList { "90" } << 0 << qint64(5400);
        QTest::newRow("24 hours") << 0 << some << QStringList { "24h" } << 0 << qint64(86400);
        // The time is taken when the rows are built and loses its seconds. At 10:00:30 the
        // argument is "12:00", 7170 seconds away and not 7200, which is why block() allows more
        // slack for this row.
        QTest::newRow("until") << 0 << some
                               << QStringList { "until", QDateTime::currentDateTime().addSecs(7200).toString("HH:mm") }
                               << 0 << qint64(7200);
        // The refused rows start in Schedule mode, so an unwanted switch to Timer mode would show
        // in the state.
        QTest::newRow("past the longest") << 1 << some << QStringList { "24h1m" } << 2 << qint64(0);
        QTest::newRow("shorter than a minute") << 1 << some << QStringList { "0m" } << 2 << qint64(0);
        QTest::newRow("not a duration") << 1 << some << QStringList { "25 minutes" } << 2 << qint64(0);
        // The length is fine here; it is the empty site list that makes the program refuse.
        QTest::newRow("nothing to block") << 1 << QStringList() << QStringList { "25m" } << 2 << qint64(0);
    }

    void block()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, sites);
        QFETCH(QStringList, arguments);
        QFETCH(int, exit);
        QFETCH(qint64, seconds);
        QVERIFY(startServer(rules(mode, 0, sites)));
        // Read before the program runs, so the length measured from it includes the program's
        // running time; hence the 2 seconds allowed above the expected length.
        const qint64 before = now();
        const Run run = ctl(QStringList { "block" } + arguments);
        QVERIFY2(run.exit == exit, qPrintable(run.err));
        const QJsonObject after = state();
        // A refused command must leave no trace: no block, and the mode as it was.
        if (seconds == 0) {
            QCOMPARE(after.value("unblockTime").toInteger(), 0);
            QCOMPARE(after.value("appMode").toInt(), mode);
            return;
        }
        QVERIFY(run.err.startsWith(QLatin1String("Blocked until ")));
        // A block "until" ends on the minute.
        const qint64 slack = arguments.first() == QLatin1String("until") ? 60 : 2;
        // An "until" block may fall short by up to 59 seconds, the part of the minute that "HH:mm"
        // drops: for 7200 seconds, anything above 7140 passes. Other forms must come within 2
        // seconds.
        const qint64 length = after.value("unblockTime").toInteger() - before;
        QVERIFY2(length > seconds - slack && length <= seconds + 2, qPrintable(QString::number(length)));
        // As the Timer page's Start: Timer mode.
        QCOMPARE(after.value("appMode").toInt(), 0);
    }

    // While a block runs, what would weaken it is refused and leaves it as it was; what only
    // strengthens it is done.
    void duringABlock_data()
    {
        // Every row runs against an hour's block in Pomodoro mode with two sites. Exit code 1
        // means refused because of the block, and the sites column then repeats the starting list.
        QTest::addColumn<bool>("white");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QStringList>("sites"); // afterwards
        QTest::addColumn<qint64>("lengthened"); // seconds added to the block

        const QStringList listed { "a.example.com", "b.example.com" };
        const QStringList more { "a.example.com", "b.example.com", "c.example.com" };
        QTest::newRow("remove") << false << QStringList { "sites", "remove", "a.example.com" } << 1 << listed
                                << qint64(0);
        QTest::newRow("mode") << false << QStringList { "mode", "timer" } << 1 << listed << qint64(0);
        QTest::newRow("unlock without a terminal") << false << QStringList { "unlock" } << 1 << listed << qint64(0);
        // FILE is a placeholder that duringABlock() replaces with the path of a real file.
        QTest::newRow("replacing import")
            << false << QStringList { "sites", "import", "--replace", "FILE" } << 1 << listed << qint64(0);
        // Ten minutes from now is earlier than the hour still to run, so this would shorten the
        // block.
        QTest::newRow("a shorter block") << false << QStringList { "block", "10m" } << 1 << listed << qint64(0);
        // On a white list an added site is one more that stays open, so adding is what weakens the
        // block here, while on a black list the same command strengthens it.
        QTest::newRow("add to a white list")
            << true << QStringList { "sites", "add", "c.example.com" } << 1 << listed << qint64(0);
        QTest::newRow("import into a white list")
            << true << QStringList { "sites", "import", "FILE" } << 1 << listed << qint64(0);
        QTest::newRow("remove from a white list")
            << true << QStringList { "sites", "remove", "a.example.com" } << 1 << listed << qint64(0);
        QTest::newRow("add to a black list")
            << false << QStringList { "sites", "add", "c.example.com" } << 0 << more << qint64(0);
        QTest::newRow("import into a black list")
            << false << QStringList { "sites", "import", "FILE" } << 0 << more << qint64(0);
        // Three hours from now against an end one hour from now: 10800 - 3600 = 7200 seconds more.
        QTest::newRow("a longer block") << false << QStringList { "block", "3h" } << 0 << listed << qint64(7200);
    }

    void duringABlock()
    {
        QFETCH(bool, white);
        QFETCH(QStringList, arguments);
        QFETCH(int, exit);
        QFETCH(QStringList, sites);
        QFETCH(qint64, lengthened);
        const qint64 end = now() + 3600;
        QVERIFY(startServer(rules(2, end, { "a.example.com", "b.example.com" }, white)));
        WsPeer extension;
        QVERIFY(extension.open(server->url()));
        extension.send(QStringLiteral("extension"));
        QVERIFY(extension.waitForTexts(1));
        // Drops what the server sent on connecting, so that the check at the end sees only texts
        // that came because of the command.
        extension.takeTexts();

        // The file holds the one address that the accepted import must add. Rows without the
        // placeholder are unchanged by this.
        arguments.replaceInStrings(QStringLiteral("FILE"), file(QStringLiteral("more.txt"), "c.example.com\n"));
        const Run run = ctl(arguments);
        QVERIFY2(run.exit == exit, qPrintable(run.err));
        if (exit == 1)
            QVERIFY2(run.err.startsWith(QLatin1String("A block runs until ")), qPrintable(run.err));
        const QJsonObject after = state();
        QCOMPARE(this->sites(), sites);
        // The mode stays Pomodoro even when the block is lengthened, unlike in block(), where
        // starting one switches to Timer mode.
        QCOMPARE(after.value("appMode").toInt(), 2);
        // A refused or unrelated command must keep the end to the second. A new end is counted
        // from when the program ran, a little after this test took its time, so 2 seconds are
        // allowed.
        if (lengthened == 0)
            QCOMPARE(after.value("unblockTime").toInteger(), end);
        else
            QVERIFY(qAbs(after.value("unblockTime").toInteger() - (end + lengthened)) <= 2);
        // The extensions never heard the block end.
        QVERIFY(extension.sync());
        // The empty text is the one that would tell an extension that nothing is blocked.
        // contains() on a list looks for an element equal to it, not for a part of a text, so
        // other messages do not match.
        QVERIFY(!extension.texts().contains(QString()));
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("sites"); // afterwards, from news.example.org
        QTest::addColumn<QString>("report");

        QTest::newRow("hosts and URLs") << QByteArray("video.example.com\nhttps://www.example.org/forum/?page=2\n")
                                        << QStringList { "news.example.org", "video.example.com",
                                               "www.example.org/forum" }
                                        << "2 sites added, 0 lines skipped\n";
        // The count is of sites, not lines: one line adds two. Comments, blank lines, the
        // localhost entries and a host already in the list are passed over without counting as
        // skipped.
        QTest::newRow("a hosts file") << QByteArray("# blocked\n127.0.0.1 localhost\n::1 localhost ip6-localhost\n"
                                                    "0.0.0.0 ads.example.net tracker.example.net # ads\n\n"
                                                    "0.0.0.0 news.example.org\n")
                                      << QStringList { "news.example.org", "ads.example.net", "tracker.example.net" }
                                      << "2 sites added, 0 lines skipped\n";
        QTest::newRow("invalid lines with their numbers")
            << QByteArray("ab\nshop.example.com\nexample.com shop.example.com\n0.0.0.0\n")
            << QStringList { "news.example.org", "shop.example.com" }
            << "Line 1: ab (not a site address)\nLine 3: example.com shop.example.com (more than one address on the "
               "line)\nLine 4: 0.0.0.0 (an IP address without a host name)\n1 site added, 3 lines skipped\n";
        // Four lines add two sites: the second is already listed, and the third becomes the same
        // as the first once its scheme and slash are gone.
        QTest::newRow("non-Latin names and repeats")
            << QStringLiteral("пример.рф\nnews.example.org\nhttps://пример.рф/\nсайт.пример.рф/путь\n").toUtf8()
            << QStringList { "news.example.org", "пример.рф", "сайт.пример.рф/путь" }
            << "2 sites added, 0 lines skipped\n";
    }

    void import()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, sites);
        QFETCH(QString, report);
        QVERIFY(startServer(rules(0, 0, { "news.example.org" })));
        Run run = ctl({ "sites", "import", file(QStringLiteral("list.txt"), content) });
        QCOMPARE(run.exit, 0);
        // The report is on standard error and is compared whole, so its wording, order and counts
        // are all fixed here.
        QCOMPARE(run.err, report);
        QCOMPARE(this->sites(), sites);
        // The same from standard input.
        QVERIFY(startServer(rules(0, 0, { "news.example.org" })));
        run = ctl({ "sites", "import", "-" }, content);
        QCOMPARE(run.exit, 0);
        QCOMPARE(this->sites(), sites);
    }

    void addAndRemove()
    {
        // The first site is stored with its scheme, and the checks below expect it back in just
        // that form: adding other sites must not rewrite it.
        QVERIFY(startServer(rules(0, 0, { "https://news.example.org", "shop.example.com" })));
        // Every argument passes the address rule, or nothing is added.
        Run run = ctl({ "sites", "add", "video.example.com", "ab", "my_site.com" });
        QCOMPARE(run.exit, 2);
        QCOMPARE(
            run.err, QStringLiteral("ab: not a site address\nmy_site.com: not a site address\nNothing was added.\n"));
        QCOMPARE(sites(), QStringList({ "https://news.example.org", "shop.example.com" }));
        // A site already listed is no error and is not added twice; the new ones go to the end in
        // the order given.
        run = ctl({ "sites", "add", "https://video.example.com/", "shop.example.com", "пример.рф" });
        QCOMPARE(run.exit, 0);
        QCOMPARE(
            sites(), QStringList({ "https://news.example.org", "shop.example.com", "video.example.com", "пример.рф" }));
        // As typed in the GUI, or in the form an import gives it; one missing removes nothing.
        run = ctl({ "sites", "remove", "news.example.org", "nothere.example.com" });
        QCOMPARE(run.exit, 2);
        QCOMPARE(run.err, QStringLiteral("nothere.example.com is not in the site list.\nNothing was removed.\n"));
        run = ctl({ "sites", "remove", "news.example.org", "пример.рф" });
        QCOMPARE(run.exit, 0);
        QCOMPARE(sites(), QStringList({ "shop.example.com", "video.example.com" }));
        // Replacing while no block runs.
        run = ctl({ "sites", "import", "--replace", file(QStringLiteral("new.txt"), "one.example.com\n") });
        QCOMPARE(run.exit, 0);
        QCOMPARE(sites(), QStringList({ "one.example.com" }));
        QCOMPARE(ctl({ "mode", "pomodoro" }).exit, 0);
        QCOMPARE(state().value("appMode").toInt(), 2);
    }

    void exportRoundTrip()
    {
        const QStringList listed { "news.example.org", "пример.рф", "сайт.пример.рф/путь", "shop.example.com/a" };
        QVERIFY(startServer(rules(0, 0, listed)));
        const QString path = m_home.filePath(QStringLiteral("exported.txt"));
        Run run = ctl({ "sites", "export", path });
        QCOMPARE(run.exit, 0);
        const QByteArray written = TestFiles::read(path);
        // One address on each line in UTF-8, in list order, with a newline after the last one too.
        QCOMPARE(written, (listed.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // No file name, "-" and "sites list" must all print the same bytes as the file holds.
        QCOMPARE(ctl({ "sites", "export" }).out.toUtf8(), written);
        QCOMPARE(ctl({ "sites", "export", "-" }).out.toUtf8(), written);
        QCOMPARE(ctl({ "sites", "list" }).out.toUtf8(), written);
        // The folder does not exist, so the file cannot be created, and the program has to say so
        // by its exit code.
        QCOMPARE(ctl({ "sites", "export", m_home.filePath(QStringLiteral("no/folder/x.txt")) }).exit, 2);

        // A new server with another site: the import must bring back all addresses in their order
        // and drop the old one.
        QVERIFY(startServer(rules(0, 0, { "old.example.com" })));
        QCOMPARE(ctl({ "sites", "import", "--replace", path }).exit, 0);
        QCOMPARE(sites(), listed);
    }

    // The slow path on a terminal (script(1) gives it one), with time running twenty times
    // faster for the program once it waits: three minutes pass in about nine seconds. Sped up
    // from the start, the program's few seconds for reaching the server would be a few
    // hundredths of a second, too short for a busy machine.
    void unlockOnATerminal_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("exit");
        QTest::newRow("no") << QByteArray("n\n") << 1;
        // Just pressing Enter has to mean no, as the capital N in the prompt says.
        QTest::newRow("nothing") << QByteArray("\n") << 1;
        QTest::newRow("yes") << QByteArray("y\n") << 0;
    }

    void unlockOnATerminal()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, exit);
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        // Both tools are optional on a machine, so the test is skipped without them rather than
        // failed.
        if (script.isEmpty() || !QFileInfo::exists(QStringLiteral(HUSHWELL_LIBFAKETIME)))
            QSKIP("needs script(1) and libfaketime");
        const qint64 end = now() + 3600;
        QVERIFY(startServer(rules(1, end, { "a.example.com" })));

        QProcess terminal;
        QProcessEnvironment env = environment();
        terminal.setProcessEnvironment(env);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        // The clock's pace is read from this file at every reading; a new pace runs from then on.
        const QString pace = m_home.path() + QStringLiteral("/faketime");
        // Normal speed at first. The file must exist before the program starts, since its clock is
        // read through it.
        QVERIFY(TestFiles::write(pace, "+0 x1\n"));
        // The variables are set by env inside the command, so only the program gets the faked
        // clock. script(1), this test and the server keep real time, and the block's end does not
        // move.
        const QString command = QStringLiteral(
            "env LD_PRELOAD=%1 FAKETIME_TIMESTAMP_FILE=%2 FAKETIME_NO_CACHE=1 FAKETIME_XRESET=1 %3 unlock")
                                    .arg(QStringLiteral(HUSHWELL_LIBFAKETIME), pace, QStringLiteral(HUSHWELLCTL_BIN));
        // The options make script(1) quiet, flush its output at once, return the exit code of the
        // command and run that command. Without "e" the check of the exit code below would see
        // script's own. The typescript goes to /dev/null.
        terminal.start(script, { "-qfec", command, "/dev/null" });
        QVERIFY(terminal.waitForStarted());
        QString seen;
        // Waits up to 30 seconds for a text. Output is added to seen and never dropped, so a text
        // split over two reads is found, and earlier output can still be searched later.
        const auto shows = [&](const QString& text) {
            return waitUntil(
                [&] {
                    seen += QString::fromUtf8(terminal.readAll());
                    return seen.contains(text);
                },
                30000);
        };
        QVERIFY2(shows(QStringLiteral("Time to premature unlock: 00:03:00")), qPrintable(seen));
        // Only now, with the countdown on screen, does the clock speed up: 180 seconds at twenty
        // times the pace take 9, well within the limit of shows().
        QVERIFY(TestFiles::write(pace, "+0 x20\n"));
        QVERIFY2(shows(QStringLiteral("Do you still want to unlock? [y/N]")), qPrintable(seen));
        // The countdown ran down to its last second before the question came, and was not cut
        // short.
        QVERIFY(seen.contains(QLatin1String("Time to premature unlock: 00:00:01")));
        // The block ran all the while.
        QCOMPARE(state().value("unblockTime").toInteger(), end);
        terminal.write(answer);
        QVERIFY(terminal.waitForFinished(10000));
        // This is the program's own exit code, handed on by script(1): 0 after "y", otherwise 1.
        QCOMPARE(terminal.exitCode(), exit);
        const QJsonObject after = state();
        // Yes leaves the program in Timer mode, where the schedule cannot start the block again.
        QCOMPARE(after.value("unblockTime").toInteger(), exit == 0 ? 0 : end);
        QCOMPARE(after.value("appMode").toInt(), exit == 0 ? 0 : 1);
    }
};

// The test needs an event loop for its sockets and processes but no display, so it runs without a
// GUI application object.
QTEST_GUILESS_MAIN(TestCtl)
#include "tst_ctl.moc"
