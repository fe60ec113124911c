// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventwait.h"
#include "filemode.h"
#include "hsinterval.h"
#include "hsprotocol.h"
#include "hsrulesstore.h"
#include "timerseam.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Malformed text parses to a null document, whose object() is empty. A typo in an expected literal
// therefore shows up as an empty object in the comparison, not as a parse error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonArray array(const char* json)
{
    return QJsonDocument::fromJson(json).array();
}

// Turns the intervals into plain JSON so that tests compare values and not pointers. The array
// keeps the store's order, and QJsonArray equality depends on order, so a reordered schedule fails
// too.
QJsonArray intervalsOf(const HsRulesStore& rules)
{
    QJsonArray result;
    for (const HsInterval* interval : rules.intervals())
        result.append(interval->toJson());
    return result;
}

// Compared byte for byte, so the layout matters: four-space indentation, keys in the sorted order
// QJsonObject gives them, and a final newline, which comes from putting the closing delimiter on
// its own line. The unblock time is above 2147483647, so passing it through a 32-bit int would
// show.
const QByteArray fullState = R"({
    "appMode": 2,
    "blockList": {
        "isWhite": false,
        "sites": [
            "a.com"
        ]
    },
    "intervalList": [
        {
            "days": "135",
            "end": 61200,
            "start": 32400
        }
    ],
    "unblockTime": 4102444800
}
)";
} // namespace

// Runs a real HsRulesStore on a real folder, new for each test row. A typical test builds a store
// on folder(), shortens its save timer, loads, calls setters, checks signals and getters at once,
// then waits in saved() and compares the file's bytes with toJson(). Tests that leave the timer
// alone either measure the delay or rely on no save coming before they end.
class TestRulesStore : public QObject {
    Q_OBJECT

private:
    // Owned here and set only between init() and cleanup(). Qt Test calls the _data functions
    // before init(), so they must not use folder() or the helpers built on it.
    QTemporaryDir* dir = nullptr;
    // Ends in a slash so that file names can be appended directly. The folder does not exist at
    // first: write() or the store has to make it.
    QString folder() const { return dir->path() + QStringLiteral("/Corvantis/Hushwell/"); }
    QString rulesFile() const { return folder() + QStringLiteral("hushwell-server.json"); }
    // The copies of unreadable files, oldest first.
    QStringList copies() const
    {
        // Sorting by name gives age order only as long as the text after the dash sorts by time.
        // The dash in the pattern also keeps a file ending in plain ".corrupt" out of the count.
        return QDir(folder()).entryList({ QStringLiteral("hushwell-server.json.corrupt-*") }, QDir::Files, QDir::Name);
    }
    QByteArray copy(int n) const
    {
        const QStringList names = copies();
        // An index past the end gives a marker that no test writes as content, so the comparison
        // fails with a readable message where names.at() would assert.
        return n < names.size() ? read(folder() + names.at(n)) : QByteArray("<missing>");
    }
    // The delay before a save is burstIsSavedOnce's to assert; elsewhere it only costs time.
    static bool quickSaves(HsRulesStore& rules) { return shortenTimer(&rules, QStringLiteral("saveTimer"), 1); }
    // Changes reach the file on a later turn of the event loop.
    static bool saved(const HsRulesStore& rules)
    {
        // Asks for the state and does not wait for a signal, so it also holds when a setter
        // changed nothing and no save is pending. blockListComparesAsJson relies on that for its
        // rows without a change.
        return waitUntil([&rules] { return !rules.hasUnsavedChanges(); });
    }
    QByteArray read(const QString& path) const
    {
        QFile file(path);
        // An empty file and a missing one must differ, because load() is expected to leave an
        // empty file where there was none. Returning an empty array for both would hide a file
        // that was never created.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // QVERIFY leaves the function with a plain return, so this has to stay void. The file is
    // closed when the function ends, so a store built afterwards reads the full content.
    void write(const QString& path, const QByteArray& content) const
    {
        // QFile creates a file but not its parent folders, and the data folder is missing at the
        // start of each test.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void init()
    {
        // Qt Test calls init() before every data row as well as every function, so no row sees
        // files left by another.
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
    }
    void cleanup()
    {
        // Deleting the object removes the folder with everything in it. Stores local to a test are
        // already destroyed by then, so a save made by a store's destructor still finds its
        // folder.
        delete dir;
        dir = nullptr;
    }

    // content is the file before loading; the next four columns are the state expected after it.
    // unreadable says that something was lost in reading, so a copy is due at the first save. It
    // does not mean that everything was dropped: "odd intervals" keeps values and still needs a
    // copy.
    void load_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("appMode");
        QTest::addColumn<qint64>("unblockTime");
        QTest::addColumn<QJsonObject>("blockList");
        QTest::addColumn<QJsonArray>("intervals");
        QTest::addColumn<bool>("unreadable");

        const QJsonObject none;
        const QJsonArray noIntervals;
        QTest::newRow("no file") << false << QByteArray() << 0 << qint64(0) << none << noIntervals << false;
        // Zero bytes count as a fresh start and not as damage, since load() itself leaves such a
        // file behind.
        QTest::newRow("empty file") << true << QByteArray() << 0 << qint64(0) << none << noIntervals << false;
        QTest::newRow("not JSON") << true << QByteArray("{\"appMode\": 1,") << 0 << qint64(0) << none << noIntervals
                                  << true;
        // White space alone is not the empty file: it has content that does not parse as JSON, so
        // it is kept aside.
        QTest::newRow("blank") << true << QByteArray(" \n") << 0 << qint64(0) << none << noIntervals << true;
        // Valid JSON, but the state has to be an object at the top level.
        QTest::newRow("array") << true << QByteArray("[1, 2]") << 0 << qint64(0) << none << noIntervals << true;
        QTest::newRow("full state") << true << fullState << 2 << qint64(4102444800)
                                    << object(R"({"isWhite":false,"sites":["a.com"]})")
                                    << array(R"([{"days":"135","end":61200,"start":32400}])") << false;
        QTest::newRow("wrong types")
            << true << QByteArray(R"({"appMode":"1","unblockTime":"5","blockList":[1],"intervalList":{"a":1}})") << 0
            << qint64(0) << none << noIntervals << true;
        QTest::newRow("unblock time as text")
            << true << QByteArray(R"({"unblockTime":"x"})") << 0 << qint64(0) << none << noIntervals << true;
        QTest::newRow("interval list an object")
            << true << QByteArray(R"({"intervalList":{}})") << 0 << qint64(0) << none << noIntervals << true;
        QTest::newRow("fractional unblock time")
            << true << QByteArray(R"({"unblockTime":1.5})") << 0 << qint64(0) << none << noIntervals << true;
        // 4294967296 is 2^32, which cut to 32 bits would also give 0. The mode alone could not
        // tell the two apart; the expected copy shows that the value was rejected.
        QTest::newRow("mode out of int range")
            << true << QByteArray(R"({"appMode":4294967296})") << 0 << qint64(0) << none << noIntervals << true;
        // A whole number that fits an int is taken as it is. Loading does not check it against the
        // known modes, so 7 stays 7 and no copy is made.
        QTest::newRow("mode out of range")
            << true << QByteArray(R"({"appMode":7})") << 7 << qint64(0) << none << noIntervals << false;
        // Unknown keys are not damage. Those inside the block list stay part of it, as "x" does
        // here, and an unknown key at the top level causes no copy.
        QTest::newRow("unknown keys carried")
            << true << QByteArray(R"({"blockList":{"sites":[],"x":{"y":1}},"z":1})") << 0 << qint64(0)
            << object(R"({"sites":[],"x":{"y":1}})") << noIntervals << false;
        // Three elements in, three intervals out, in the same order. The 5 is not dropped but
        // becomes an interval of zeros and empty days, and it alone makes the file count as
        // unreadable: the other two only lack keys, which is allowed.
        QTest::newRow("odd intervals") << true
                                       << QByteArray(R"({"intervalList":[5,{"start":1},{"days":"7","end":86400}]})")
                                       << 0 << qint64(0) << none
                                       << array(R"([{"days":"","end":0,"start":0},{"days":"","end":0,"start":1},
                                                    {"days":"7","end":86400,"start":0}])")
                                       << true;
        // One bad field does not spoil its neighbours: start falls back to 0 while end and days
        // are kept.
        QTest::newRow("interval times as text")
            << true << QByteArray(R"({"intervalList":[{"start":"100","end":200,"days":"1"}]})") << 0 << qint64(0)
            << none << array(R"([{"days":"1","end":200,"start":0}])") << true;
        QTest::newRow("intervals missing keys")
            << true << QByteArray(R"({"intervalList":[{"start":1},{"days":"7","end":86400}]})") << 0 << qint64(0)
            << none << array(R"([{"days":"","end":0,"start":1},{"days":"7","end":86400,"start":0}])") << false;
    }
    void load()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        if (exists)
            write(rulesFile(), content);

        // Built only after the file is in place, so load() finds the row's content.
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());

        QFETCH(int, appMode);
        QFETCH(qint64, unblockTime);
        QFETCH(QJsonObject, blockList);
        QFETCH(QJsonArray, intervals);
        QCOMPARE(rules.appMode(), appMode);
        QCOMPARE(rules.unblockTime(), unblockTime);
        QCOMPARE(rules.blockList(), blockList);
        QCOMPARE(intervalsOf(rules), intervals);
        // Loading never writes: a missing file is created empty, anything else stays as it was.
        QCOMPARE(read(rulesFile()), content);
        QVERIFY(copies().isEmpty());
        QVERIFY(!rules.hasUnsavedChanges());

        // What did not read back whole is kept aside before the first save replaces it.
        QFETCH(bool, unreadable);
        // Set up here and not before load(), because the copy and its message belong to the first
        // save. Qt Test also fails the test if an expected message never comes.
        if (unreadable)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Rules file could not be read"));
        // One more than the loaded mode is a change in every row, for example 0 to 1 or 7 to 8.
        // Setting the same mode would save nothing.
        rules.setAppMode(appMode + 1);
        QVERIFY(saved(rules));
        QCOMPARE(copies().size(), unreadable ? 1 : 0);
        if (unreadable)
            QCOMPARE(copy(0), content);
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
    }

    // The setters get their JSON in one line and with keys in another order than fullState. The
    // equal bytes show that the file is written from the parsed values and not from the text
    // received.
    void fileIsTheFullStateText()
    {
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        rules.setAppMode(2);
        rules.setBlockList(QStringLiteral(R"({"sites":["a.com"],"isWhite":false})"));
        rules.setIntervals(QStringLiteral(R"([{"start":32400,"end":61200,"days":"135"}])"));
        rules.setUnblockTime(4102444800);
        QCOMPARE(rules.toJson().toUtf8(), fullState);
        QVERIFY(saved(rules));
        QCOMPARE(read(rulesFile()), fullState);
        // Private: the site list and schedule are the user's own.
        QCOMPARE(unixMode(rulesFile()), 0600);
        QCOMPARE(unixMode(folder()), 0700);
    }

    // chopped(1) takes off the trailing slash, so the path names a file. write() makes only the
    // parent folder, which leaves the name free for it.
    void loadFailsWhenFileCannotBeRead()
    {
        // A file where the data folder should be: nothing can be read or made below it.
        write(folder().chopped(1), "not a folder");
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(!rules.load());
    }

    void unblockTimeComparesFirst()
    {
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        QSignalSpy changed(&rules, &HsRulesStore::unblockTimeChanged);
        QSignalSpy listChanged(&rules, &HsRulesStore::blockListChanged);

        // 0 is already the value after loading without a file, so this must neither signal nor
        // schedule a save.
        rules.setUnblockTime(0);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!rules.hasUnsavedChanges());

        // Announced at once, saved afterwards: the peers do not wait for the disk.
        QByteArray fileWhenAnnounced("<not announced>");
        // The lambda runs inside setUnblockTime(), at the moment of the signal, and must still see
        // the empty file that load() made. The starting marker differs from that, so a signal that
        // never came would fail the check as well.
        connect(
            &rules, &HsRulesStore::unblockTimeChanged, this, [&] { fileWhenAnnounced = read(rulesFile()); },
            Qt::SingleShotConnection);
        rules.setUnblockTime(4102444800);
        QCOMPARE(changed.size(), 1);
        // The signal carries only the changed key as an Indented object, not the whole state.
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("{\n    \"unblockTime\": 4102444800\n}\n"));
        QCOMPARE(fileWhenAnnounced, QByteArray());
        QVERIFY(saved(rules));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());

        // Going back to 0 is a change like any other, and it is announced with an explicit 0.
        rules.setUnblockTime(0);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("{\n    \"unblockTime\": 0\n}\n"));
        QCOMPARE(listChanged.size(), 0);
    }

    void blockListComparesAsJson_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QJsonObject>("stored");

        const QJsonObject initial = object(R"({"isWhite":false,"sites":["a.com"]})");
        QTest::newRow("same text") << R"({"isWhite":false,"sites":["a.com"]})" << false << initial;
        // Spaces and key order are lost in parsing, so this equals the stored list and must cause
        // no signal and no save.
        QTest::newRow("other key order") << R"({ "sites" : [ "a.com" ], "isWhite" : false })" << false << initial;
        QTest::newRow("other site") << R"({"isWhite":false,"sites":["b.com"]})" << true
                                    << object(R"({"isWhite":false,"sites":["b.com"]})");
        QTest::newRow("white list") << R"({"isWhite":true,"sites":["a.com"]})" << true
                                    << object(R"({"isWhite":true,"sites":["a.com"]})");
        // Text that is not a JSON object does not leave the old list in place: it replaces it with
        // an empty one, and that counts as a change.
        QTest::newRow("not JSON") << "{\"isWhite\":" << true << QJsonObject();
        QTest::newRow("array") << R"(["a.com"])" << true << QJsonObject();
    }
    void blockListComparesAsJson()
    {
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        rules.setBlockList(QStringLiteral(R"({"isWhite":false,"sites":["a.com"]})"));
        QVERIFY(saved(rules));
        // Taken once the first list is on disk. The spies are made after that too, so they count
        // only what the row's payload causes.
        const QByteArray before = read(rulesFile());
        QSignalSpy changed(&rules, &HsRulesStore::blockListChanged);
        QSignalSpy timeChanged(&rules, &HsRulesStore::unblockTimeChanged);

        QFETCH(QString, payload);
        QFETCH(bool, changes);
        QFETCH(QJsonObject, stored);
        rules.setBlockList(payload);
        QCOMPARE(changed.size(), changes ? 1 : 0);
        QCOMPARE(rules.blockList(), stored);
        QCOMPARE(rules.blockListJson(), QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Indented)));
        QCOMPARE(rules.hasUnsavedChanges(), changes);
        QVERIFY(saved(rules));
        // The file differs from before exactly when the row expects a change, so an ignored
        // payload must leave the same bytes.
        QCOMPARE(read(rulesFile()) != before, changes);
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
        QCOMPARE(timeChanged.size(), 0);
    }

    // The block list's text as it is pushed and the file are Qt's Indented forms of the list and
    // of the state, byte for byte, whether the list came Indented (the GUI) or Compact (any peer).
    void pushedAndSavedFormsAreQtsText_data()
    {
        QTest::addColumn<QJsonObject>("blockList");
        QTest::addColumn<bool>("compact");

        const auto list = [](bool isWhite, const QStringList& sites) {
            return QJsonObject { { "isWhite", isWhite }, { "sites", QJsonArray::fromStringList(sites) } };
        };
        // The two halves of a surrogate pair, kept apart so that the rows below can use them alone
        // or in the wrong order. On their own they are not valid text, so they need special care
        // when turned into UTF-8.
        const QChar high(0xD800);
        const QChar low(0xDC00);
        QStringList many;
        for (int n = 0; n < 10000; ++n)
            many.append(QStringLiteral("site%1.example.com/path").arg(n));
        // Each row aims at a part of JSON writing that is easy to get wrong: escapes, characters
        // beyond the 16-bit range, nested and empty containers, and numbers. "big" is 2^62, or
        // 4611686018427387904, and must come out in the same digits as Qt writes.
        const QList<std::pair<const char*, QJsonObject>> lists {
            { "nothing set", QJsonObject() },
            { "no sites", list(false, {}) },
            { "one site", list(false, { QStringLiteral("news.example.org") }) },
            { "white list", list(true, { QStringLiteral("work.example.org"), QStringLiteral("docs.example.org/a") }) },
            { "non-Latin names",
                list(false,
                    { QString::fromUtf16(u"\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444"),
                        QString::fromUtf16(u"\u4f8b\u5b50.\u4e2d\u56fd"), QString::fromUtf16(u"b\u00fccher.de") }) },
            { "quotes and backslashes",
                list(false,
                    { QStringLiteral("a\"b.com"), QStringLiteral("c\\d.com"), QStringLiteral("\\\""),
                        QStringLiteral("/x/") }) },
            { "control characters",
                list(false,
                    { QStringLiteral("\x01\x1f"), QStringLiteral("tab\there"), QStringLiteral("line\nbreak"),
                        QStringLiteral("\b\f\r"), QString(QChar(0)), QString(QChar(0x7f)) }) },
            { "line and paragraph separators", list(false, { QString::fromUtf16(u"a\u2028b\u2029c") }) },
            { "surrogate pairs",
                list(false, { QString::fromUtf16(u"\U0001F600.example"), QString::fromUtf16(u"\U0001D11E") }) },
            { "lone surrogates",
                list(false,
                    { QString(high), low + QStringLiteral("x"), high + QStringLiteral("A"),
                        high + QString::fromUtf16(u"\U0001F600"), QString(low) + high }) },
            { "other keys and values",
                QJsonObject { { "isWhite", true }, { "sites", QJsonArray { QStringLiteral("a.com") } },
                    { "note",
                        QJsonObject { { "n", -5 }, { "big", qint64(1) << 62 }, { "f", 1.5 },
                            { "none", QJsonValue::Null }, { "empty", QJsonArray() },
                            { "nested", QJsonObject() } } } } },
            { "10 000 sites", list(false, many) },
        };
        // Every list is sent in both forms, so the 12 lists give 24 rows. The expected text is the
        // same for both, as the form received must leave no trace.
        for (const auto& [name, blockList] : lists) {
            QTest::addRow("%s, Indented", name) << blockList << false;
            QTest::addRow("%s, Compact", name) << blockList << true;
        }
    }
    void pushedAndSavedFormsAreQtsText()
    {
        QFETCH(QJsonObject, blockList);
        QFETCH(bool, compact);
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        const QJsonArray intervals
            = array(R"([{"start":32400,"end":61200,"days":"135"},{"start":0,"end":60,"days":""}])");
        rules.setAppMode(1);
        rules.setIntervals(QString::fromUtf8(QJsonDocument(intervals).toJson(QJsonDocument::Compact)));
        rules.setUnblockTime(4102444800);

        rules.setBlockList(QString::fromUtf8(
            QJsonDocument(blockList).toJson(compact ? QJsonDocument::Compact : QJsonDocument::Indented)));
        // Indented on this side even when the payload was Compact. The expected bytes come from Qt
        // itself, so the test holds no escaping rules of its own.
        QCOMPARE(rules.blockListJson().toUtf8(), QJsonDocument(blockList).toJson(QJsonDocument::Indented));
        // The store's answer has to agree with the one worked out from the list directly, for
        // lists with and without sites.
        QCOMPARE(rules.hasSites(), HsProtocol::hasSites(blockList));
        // Builds the file's content without the store's writer. The intervals are taken from the
        // store because this test is about the form of the text; how they are read is checked in
        // intervalReading. The qint64 is spelled out because a plain literal may be a long, which
        // QJsonValue cannot choose a constructor for.
        const QJsonObject state {
            { "appMode", 1 },
            { "blockList", blockList },
            { "intervalList", intervalsOf(rules) },
            { "unblockTime", qint64(4102444800) },
        };
        const QByteArray file = QJsonDocument(state).toJson(QJsonDocument::Indented);
        QCOMPARE(rules.toJson().toUtf8(), file);
        QVERIFY(saved(rules));
        QCOMPARE(read(rulesFile()), file);

        // Read back, the same list, and no change when it comes again.
        HsRulesStore again(folder(), nullptr);
        // The first store has nothing left to save by now, so the two stores do not both write the
        // file.
        QVERIFY(again.load());
        QCOMPARE(again.blockListJson(), rules.blockListJson());
        QCOMPARE(again.hasSites(), rules.hasSites());
        QSignalSpy changed(&again, &HsRulesStore::blockListChanged);
        again.setBlockList(rules.blockListJson());
        QCOMPARE(changed.size(), 0);
    }

    void modeAndIntervalsAreSavedButNotAnnounced()
    {
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        QSignalSpy timeChanged(&rules, &HsRulesStore::unblockTimeChanged);
        QSignalSpy listChanged(&rules, &HsRulesStore::blockListChanged);

        // Equal to the loaded default, so nothing is pending. The next call, with 7, is the first
        // real change.
        rules.setAppMode(0);
        QVERIFY(!rules.hasUnsavedChanges());
        rules.setAppMode(7);
        QCOMPARE(rules.appMode(), 7);
        QVERIFY(saved(rules));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());

        rules.setIntervals(QStringLiteral(R"([{"start":1,"end":2,"days":"1"}])"));
        // Checked before the event loop runs again: the setter marks the change at once, and the
        // write follows later.
        QVERIFY(rules.hasUnsavedChanges());
        QVERIFY(saved(rules));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());

        // The same schedule again, in other words, is no change.
        QVERIFY(QFile::remove(rulesFile()));
        // With the file removed, even a save of identical content would be noticed, because the
        // file would be back.
        rules.setIntervals(QStringLiteral(R"([ { "days": "1", "end": 2, "start": 1 } ])"));
        QVERIFY(!rules.hasUnsavedChanges());
        // Ten times the shortened delay.
        QTest::qWait(10);
        QVERIFY(!QFile::exists(rulesFile()));
        QCOMPARE(timeChanged.size() + listChanged.size(), 0);
    }

    // Order is kept as sent, both among intervals (36000 comes before 0) and within days ("531" is
    // not sorted). Any payload that is not a JSON array leaves an empty schedule.
    void intervalsPayload_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QJsonArray>("intervals");
        QTest::newRow("two in order")
            << R"([{"start":36000,"end":39600,"days":"531"},{"start":0,"end":86400,"days":"7"}])"
            << array(R"([{"days":"531","end":39600,"start":36000},{"days":"7","end":86400,"start":0}])");
        QTest::newRow("object") << R"({"start":1})" << QJsonArray();
        QTest::newRow("not JSON") << "[{" << QJsonArray();
        QTest::newRow("empty text") << "" << QJsonArray();
    }
    void intervalsPayload()
    {
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        // Starts from one interval, so an empty result shows that the old schedule was replaced
        // and not that nothing had ever been set.
        rules.setIntervals(QStringLiteral(R"([{"start":1,"end":2,"days":"1"}])"));
        QFETCH(QString, payload);
        QFETCH(QJsonArray, intervals);
        rules.setIntervals(payload);
        QCOMPARE(intervalsOf(rules), intervals);
        QVERIFY(saved(rules));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
    }

    // A field of the wrong type reads as 0 or as empty text and makes the element badly typed. A
    // missing field reads the same way but is well typed, which is why "{}" passes and "5" does
    // not.
    void intervalReading_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("wellTyped");
        QTest::newRow("complete") << QByteArray(R"({"start":32400,"end":61200,"days":"135"})") << 32400 << 61200
                                  << "135" << true;
        QTest::newRow("until midnight") << QByteArray(R"({"start":0,"end":86400,"days":"7"})") << 0 << 86400 << "7"
                                        << true;
        QTest::newRow("empty object") << QByteArray("{}") << 0 << 0 << "" << true;
        QTest::newRow("number") << QByteArray("5") << 0 << 0 << "" << false;
        QTest::newRow("string") << QByteArray(R"("09:00")") << 0 << 0 << "" << false;
        QTest::newRow("null") << QByteArray("null") << 0 << 0 << "" << false;
        QTest::newRow("times as text") << QByteArray(R"({"start":"100","end":"200","days":"1"})") << 0 << 0 << "1"
                                       << false;
        QTest::newRow("fractions") << QByteArray(R"({"start":1.5,"end":2.5})") << 0 << 0 << "" << false;
        // 3000000000 is beyond the int limit of 2147483647. It reads as 0 and not as a wrapped
        // number.
        QTest::newRow("out of int range")
            << QByteArray(R"({"start":3000000000,"end":-3000000000})") << 0 << 0 << "" << false;
        // The type check looks at types only, so a negative start is kept and passes.
        QTest::newRow("negative") << QByteArray(R"({"start":-5,"end":10})") << -5 << 10 << "" << true;
        QTest::newRow("days as number") << QByteArray(R"({"start":1,"end":2,"days":135})") << 1 << 2 << "" << false;
    }
    void intervalReading()
    {
        QFETCH(QByteArray, element);
        // Wrapped in an array because a JSON document is built around an array or an object.
        // Taking element 0 gives the bare value, including null or a number.
        const QJsonValue value = QJsonDocument::fromJson("[" + element + "]").array().at(0);
        const HsInterval interval(value, nullptr);
        // QTEST compares with the column of that name in the current row, so those columns need no
        // QFETCH.
        QTEST(interval.start(), "start");
        QTEST(interval.end(), "end");
        QTEST(interval.days(), "days");
        QTEST(HsProtocol::isWellTypedInterval(value), "wellTyped");
    }

    void intervalDefaultsAndJson()
    {
        // A new interval does not start out like one read from "{}": it runs from 43200 to 86400,
        // while missing keys in JSON read as 0.
        const HsInterval interval;
        QCOMPARE(interval.start(), 43200);
        QCOMPARE(interval.end(), 86400);
        QCOMPARE(interval.days(), QString());
        QCOMPARE(QJsonDocument(QJsonArray { interval.toJson() }).toJson(QJsonDocument::Compact),
            QByteArray(R"([{"days":"","end":86400,"start":43200}])"));
    }

    // Each setter returns whether the value changed and signals only then, with the new value.
    // Setting 100 twice gives true, then false, and one signal.
    void intervalSettersCompareFirst()
    {
        HsInterval interval;
        QSignalSpy startChanged(&interval, &HsInterval::startChanged);
        QSignalSpy daysChanged(&interval, &HsInterval::daysChanged);
        QVERIFY(!interval.set_start(43200));
        QVERIFY(interval.set_start(100));
        QVERIFY(!interval.set_start(100));
        QVERIFY(interval.set_days(QStringLiteral("13")));
        QVERIFY(!interval.set_days(QStringLiteral("13")));
        QCOMPARE(startChanged.size(), 1);
        QCOMPARE(startChanged.at(0).at(0).toInt(), 100);
        QCOMPARE(daysChanged.size(), 1);
        QCOMPARE(daysChanged.at(0).at(0).toString(), QStringLiteral("13"));
    }

    void saveReplacesTheFileWhole()
    {
        write(rulesFile(), fullState);
        // A second name for the old file: an in-place rewrite would change it too.
        const QString oldName = folder() + QStringLiteral("old.json");
        // A hard link shares the file's data with the first name. Truncating and rewriting would
        // change both names, while renaming a new file into place leaves old.json with the old
        // bytes. link() returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(rulesFile()).constData(), QFile::encodeName(oldName).constData()), 0);

        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        rules.setUnblockTime(0);
        QVERIFY(saved(rules));
        QCOMPARE(read(oldName), fullState);
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
        // Hidden files are listed too, so a temporary file left over from saving would fail this.
        // So would a copy, as the old content was readable.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
            QStringList({ QStringLiteral("hushwell-server.json"), QStringLiteral("old.json") }));
    }

    void unreadableCopiesAreKeptByTime()
    {
        // Left by an older version; never touched.
        write(rulesFile() + QStringLiteral(".corrupt"), "older copy");
        QStringList kept;
        // Two rounds more than are kept, so that old copies have to be removed. The first two,
        // "garbage 0" and "garbage 1", must be gone at the end.
        for (int n = 0; n < HsRulesStore::keptCopies + 2; ++n) {
            const QByteArray garbage = "garbage " + QByteArray::number(n);
            write(rulesFile(), garbage);
            // A new store each round, because a copy is made only at the first save after loading
            // an unreadable file.
            HsRulesStore rules(folder(), nullptr);
            QVERIFY(quickSaves(rules));
            QVERIFY(rules.load());
            // The pattern includes the start of the copy's name, so the message must say where the
            // old content went.
            QTest::ignoreMessage(
                QtDebugMsg, QRegularExpression("Rules file could not be read.*hushwell-server.json.corrupt-"));
            rules.setAppMode(1);
            QVERIFY(saved(rules));
            QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
            // Later saves leave the copy alone.
            rules.setAppMode(2);
            QVERIFY(saved(rules));
            kept << QString::fromUtf8(garbage);
        }
        // The newest few, oldest first.
        const QStringList names = copies();
        QCOMPARE(names.size(), HsRulesStore::keptCopies);
        QStringList contents;
        for (int n = 0; n < names.size(); ++n)
            contents << QString::fromUtf8(copy(n));
        // kept lists all rounds in order, so this is its tail from index 2 on. It checks both
        // which copies survive and that sorting by name gives their age.
        QCOMPARE(contents, kept.mid(kept.size() - HsRulesStore::keptCopies));
        QCOMPARE(read(rulesFile() + QStringLiteral(".corrupt")), QByteArray("older copy"));
        // The copy must be private, although write() made the garbage file without asking for any
        // special mode.
        QCOMPARE(unixMode(folder() + names.first()), 0600);
    }

    // A burst of changes, spread over turns of the event loop, is saved once, with the last
    // state, when the delay from its first change has passed. Only lower bounds are timed: a
    // loaded machine makes every step later, never earlier.
    void burstIsSavedOnce()
    {
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(rules.load());
        // Each save renames a new file over the old one.
        const auto written = [this] {
            // Identifies one written file by inode and modification time in nanoseconds. The time
            // is needed as well because a freed inode number can be used again. A missing file
            // gives zeros.
            struct stat status { };
            return ::stat(QFile::encodeName(rulesFile()).constData(), &status) == 0
                ? std::make_pair(status.st_ino, status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL)
                : std::make_pair(ino_t(0), 0LL);
        };
        const auto empty = written();
        QCOMPARE(read(rulesFile()), QByteArray());
        // Coarse timers may fire up to a twentieth early.
        const qint64 earliestMs = HsRulesStore::saveDelayMs - HsRulesStore::saveDelayMs / 20;
        QElapsedTimer sinceFirst;
        // Started before the first change, so the measured time is never shorter than the store's
        // own wait and the lower bound holds.
        sinceFirst.start();
        qint64 n = 0;
        // A few hundred changes in one turn, then one more after each of several turns, all
        // before the save may come.
        while (n < 500) {
            ++n;
            // n grows with every pass, so each call is a real change. The mode cycles through 0, 1
            // and 2, which mixes changes of two kinds into the burst.
            rules.setUnblockTime(4102444800 + n);
            rules.setAppMode(int(n % 3));
        }
        while (n < 520) {
            runEventsFor(5);
            // Once the save may be due, an unchanged file can no longer be demanded, so a slow
            // machine leaves the loop early and does not fail in it.
            if (sinceFirst.elapsed() >= earliestMs)
                break;
            QCOMPARE(written(), empty);
            ++n;
            rules.setUnblockTime(4102444800 + n);
        }
        // The first loop ends at 500, so this asks for changes after at least two later turns.
        // With fewer, the test would not show that changes from separate turns share one save.
        QVERIFY2(n > 501, "the burst spread over several turns");
        QVERIFY(rules.hasUnsavedChanges());
        // Watches the file and not the flag, so that the next checks can show that the flag is
        // already down when the new file is seen.
        QVERIFY(waitUntil([&] { return written() != empty; }));
        QVERIFY2(sinceFirst.elapsed() >= earliestMs, qPrintable(QString::number(sinceFirst.elapsed())));
        QVERIFY(!rules.hasUnsavedChanges());
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
        // The file was just found equal to toJson(), so finding the last n here shows that the
        // saved state is the final one and not that of the first change.
        QVERIFY(rules.toJson().contains(QStringLiteral("\"unblockTime\": %1").arg(4102444800 + n)));
        // And the file is replaced once more only when something changes again.
        const auto saved = written();
        // Twice the delay is long enough for a second save left over from the burst to come and be
        // noticed.
        runEventsFor(2 * HsRulesStore::saveDelayMs);
        QCOMPARE(written(), saved);
    }

    void pendingChangeIsSavedAtExit()
    {
        {
            // The inner block ends the store's life with the change still pending. The event loop
            // never runs, so only the destructor can have written the value that the second store
            // reads.
            HsRulesStore rules(folder(), nullptr);
            QVERIFY(rules.load());
            rules.setUnblockTime(4102444800);
            QVERIFY(rules.hasUnsavedChanges());
        }
        HsRulesStore again(folder(), nullptr);
        QVERIFY(again.load());
        QCOMPARE(again.unblockTime(), qint64(4102444800));
    }

    // A count of 0 means that the command is not sent at all. In the last row the 20 MB list fits
    // and is stored, and the 15 MB of days would fit alone, but not on top of it: the limit
    // applies to the whole state.
    void oversizedCommandsAreRefused_data()
    {
        QTest::addColumn<int>("sites"); // of 1 MB each in the block list sent first
        QTest::addColumn<int>("intervals");
        QTest::addColumn<int>("daysBytes"); // in each interval
        QTest::addColumn<bool>("listAccepted");
        QTest::addColumn<bool>("intervalsAccepted");
        QTest::newRow("list within the file") << 30 << 0 << 0 << true << true;
        QTest::newRow("list beyond the file") << 33 << 0 << 0 << false << true;
        QTest::newRow("as many intervals as allowed") << 0 << HsRulesStore::maxIntervals << 1 << true << true;
        QTest::newRow("one interval too many") << 0 << HsRulesStore::maxIntervals + 1 << 1 << true << false;
        QTest::newRow("list and intervals together too large") << 20 << 1 << 15 * 1024 * 1024 << true << false;
    }
    void oversizedCommandsAreRefused()
    {
        QFETCH(int, sites);
        QFETCH(int, intervals);
        QFETCH(int, daysBytes);
        QFETCH(bool, listAccepted);
        QFETCH(bool, intervalsAccepted);
        HsRulesStore rules(folder(), nullptr);
        QVERIFY(quickSaves(rules));
        QVERIFY(rules.load());
        rules.setBlockList(QStringLiteral(R"({"sites":["a.com"]})"));
        rules.setIntervals(QStringLiteral(R"([{"start":1,"end":2,"days":"1"}])"));
        QVERIFY(saved(rules));
        // The saved starting point, with one site and one interval. A refused command has to leave
        // exactly these bytes.
        const QByteArray small = read(rulesFile());
        QSignalSpy listChanged(&rules, &HsRulesStore::blockListChanged);

        QJsonArray siteList;
        for (int n = 0; n < sites; ++n)
            siteList.append(QString(1024 * 1024, QLatin1Char('a' + n % 26)));
        // Expected before the call, as the message comes from inside the setter. The second
        // pattern, for intervals, is shorter because they can be refused for their number as well
        // as for their size.
        if (!listAccepted)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Refused a command: the rules would take"));
        if (sites)
            rules.setBlockList(QString::fromUtf8(QJsonDocument(QJsonObject { { "sites", siteList } }).toJson()));
        QCOMPARE(listChanged.size(), sites && listAccepted ? 1 : 0);
        // After a refusal the old list with its one site is still there: a command is taken whole
        // or not at all.
        QCOMPARE(rules.blockList().value(QLatin1String("sites")).toArray().size(), sites && listAccepted ? sites : 1);

        QJsonArray intervalList;
        for (int n = 0; n < intervals; ++n)
            intervalList.append(QJsonObject { { "start", n }, { "end", n + 1 }, { "days", QString(daysBytes, '1') } });
        if (!intervalsAccepted)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Refused a command: "));
        if (intervals)
            rules.setIntervals(QString::fromUtf8(QJsonDocument(intervalList).toJson(QJsonDocument::Compact)));
        QCOMPARE(rules.intervals().size(), intervals && intervalsAccepted ? intervals : 1);

        QVERIFY(saved(rules));
        // The file stays as it was exactly when neither command was sent and accepted. In the last
        // row the list alone changes it.
        QCOMPARE(read(rulesFile()) == small, !(sites && listAccepted) && !(intervals && intervalsAccepted));
        QVERIFY(QFileInfo(rulesFile()).size() <= HsRulesStore::maxFileBytes);
    }
};

// Provides a QCoreApplication, whose event loop the save timer needs, without requiring a display.
QTEST_GUILESS_MAIN(TestRulesStore)
#include "tst_rulesstore.moc"
