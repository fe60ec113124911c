/*
 * Checks how a rules handler reads its JSON file, changes its state and writes it back, and how a
 * single interval is read from JSON. Each handler test builds an HsConfigHandler on a folder
 * inside a fresh temporary directory and calls load() before any setter. It then compares three
 * views of the same state: the getters, the text from toJson() and the bytes on disk. Signal spies
 * show which changes are announced. The interval tests at the end need no file and work on
 * HsInterval alone.
 */
#include "hsconfighandler.h"
#include "hsinterval.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// Text that is not a JSON object gives an empty object, so a typo in an expected value would read
// as "no block list".
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonArray array(const char* json)
{
    return QJsonDocument::fromJson(json).array();
}

// Turns the intervals into JSON so that lists compare by value and order; the pointers themselves
// would differ from run to run.
QJsonArray intervalsOf(const HsConfigHandler& rules)
{
    QJsonArray result;
    for (const HsInterval* interval : rules.intervals())
        result.append(interval->toJson());
    return result;
}

// Compared byte for byte, so the sorted keys, the four-space indent and the final newline all
// matter. The time 4102444800 is above the signed 32-bit limit of 2147483647, which makes these
// tests also cover 64-bit storage.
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

class TestConfigHandler : public QObject {
    Q_OBJECT

private:
    // Owned by the test object, but replaced for each test function and each data row, so no rules
    // file leaks from one into the next.
    QTemporaryDir* dir = nullptr;
    // Ends in a slash because the file name is appended to it directly.
    QString folder() const { return dir->path() + QStringLiteral("/Corvantis/Hushwell/"); }
    QString rulesFile() const { return folder() + QStringLiteral("hushwell-server.json"); }
    QString copyFile() const { return rulesFile() + QStringLiteral(".corrupt"); }
    // The "<missing>" text keeps a file that cannot be opened apart from one that is empty; many
    // checks below depend on that difference.
    QByteArray read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Creates the folder too, since it does not exist before a handler has run. The file is closed
    // on return, so a later read() sees all of the content.
    void write(const QString& path, const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private slots:
    void init()
    {
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
    }
    void cleanup()
    {
        delete dir;
        dir = nullptr;
    }

    void load_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("appMode");
        QTest::addColumn<qint64>("unblockTime");
        QTest::addColumn<QJsonObject>("blockList");
        QTest::addColumn<QJsonArray>("intervals");
        // True for content that is neither empty nor a JSON object. Such a file is copied aside
        // before the first save replaces it.
        QTest::addColumn<bool>("unreadable");

        const QJsonObject none;
        const QJsonArray noIntervals;
        QTest::newRow("no file") << false << QByteArray() << 0 << qint64(0) << none << noIntervals << false;
        // An empty file counts as "no rules yet", not as damage, because loading creates just such
        // a file when there is none.
        QTest::newRow("empty file") << true << QByteArray() << 0 << qint64(0) << none << noIntervals << false;
        QTest::newRow("not JSON") << true << QByteArray("{\"appMode\": 1,") << 0 << qint64(0) << none << noIntervals
                                  << true;
        // Whitespace alone is content, so unlike the empty file it is set aside.
        QTest::newRow("blank") << true << QByteArray(" \n") << 0 << qint64(0) << none << noIntervals << true;
        QTest::newRow("array") << true << QByteArray("[1, 2]") << 0 << qint64(0) << none << noIntervals << true;
        QTest::newRow("full state") << true << fullState << 2 << qint64(4102444800)
                                    << object(R"({"isWhite":false,"sites":["a.com"]})")
                                    << array(R"([{"days":"135","end":61200,"start":32400}])") << false;
        // Each value of the wrong type falls back to its own default. The file is still a JSON
        // object, so it is not treated as unreadable.
        QTest::newRow("wrong types")
            << true << QByteArray(R"({"appMode":"1","unblockTime":"5","blockList":[1],"intervalList":{"a":1}})") << 0
            << qint64(0) << none << noIntervals << false;
        // A time with a fraction is dropped, not rounded: 1.5 gives 0, not 1 or 2.
        QTest::newRow("fractional unblock time")
            << true << QByteArray(R"({"unblockTime":1.5})") << 0 << qint64(0) << none << noIntervals << false;
        // Loading does not check the range of the mode, so 7 comes back as 7.
        QTest::newRow("mode out of range")
            << true << QByteArray(R"({"appMode":7})") << 7 << qint64(0) << none << noIntervals << false;
        QTest::newRow("unknown keys carried")
            << true << QByteArray(R"({"blockList":{"sites":[],"x":{"y":1}},"z":1})") << 0 << qint64(0)
            << object(R"({"sites":[],"x":{"y":1}})") << noIntervals << false;
        // Bad elements are kept as intervals with zeros, not skipped: 5 becomes start 0, end 0 and
        // no days, and the list still has three entries. A missing end is read as 0, not as the
        // 86400 of a default-built interval.
        QTest::newRow("odd intervals") << true
                                       << QByteArray(R"({"intervalList":[5,{"start":1},{"days":"7","end":86400}]})")
                                       << 0 << qint64(0) << none
                                       << array(R"([{"days":"","end":0,"start":0},{"days":"","end":0,"start":1},
                                                    {"days":"7","end":86400,"start":0}])")
                                       << false;
    }
    void load()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        if (exists)
            write(rulesFile(), content);

        HsConfigHandler rules(folder(), nullptr);
        // Succeeds even for unreadable content; load() fails only where the file cannot be opened,
        // as a later test shows.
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
        // The copy belongs to the first save, not to loading.
        QVERIFY(!QFile::exists(copyFile()));

        // The expected message has to be registered before the setter runs. If it never comes, the
        // test fails, so this also proves that the message is logged.
        QFETCH(bool, unreadable);
        if (unreadable)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Rules file could not be read"));
        // Used as the trigger because it saves even when the list stays the same, so every row
        // gets exactly one write.
        rules.setIntervals(QStringLiteral("[]"));
        QCOMPARE(read(copyFile()), unreadable ? content : QByteArray("<missing>"));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
    }

    // The setters get their keys in another order than the file has them; the output must still be
    // sorted and match to the byte.
    void fileIsTheFullStateText()
    {
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        rules.setAppMode(2);
        rules.setBlockList(QStringLiteral(R"({"sites":["a.com"],"isWhite":false})"));
        rules.setIntervals(QStringLiteral(R"([{"start":32400,"end":61200,"days":"135"}])"));
        rules.setUnblockTime(4102444800);
        QCOMPARE(rules.toJson().toUtf8(), fullState);
        QCOMPARE(read(rulesFile()), fullState);
    }

    void loadFailsWhenFileCannotBeRead()
    {
        // Makes a directory under the file's own name, which cannot be opened as a file whatever
        // the user's permissions.
        QVERIFY(QDir().mkpath(rulesFile()));
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(!rules.load());
    }

    void unblockTimeComparesFirst()
    {
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        QSignalSpy changed(&rules, &HsConfigHandler::unblockTimeChanged);
        QSignalSpy listChanged(&rules, &HsConfigHandler::blockListChanged);

        // 0 is already the loaded value, so nothing is announced and the file stays empty as
        // load() left it.
        rules.setUnblockTime(0);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(read(rulesFile()), QByteArray());

        rules.setUnblockTime(4102444800);
        QCOMPARE(changed.size(), 1);
        // The signal carries a small object with the time alone, not the full state that goes into
        // the file.
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("{\n    \"unblockTime\": 4102444800\n}\n"));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());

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
        QTest::newRow("other key order") << R"({ "sites" : [ "a.com" ], "isWhite" : false })" << false << initial;
        QTest::newRow("other site") << R"({"isWhite":false,"sites":["b.com"]})" << true
                                    << object(R"({"isWhite":false,"sites":["b.com"]})");
        QTest::newRow("white list") << R"({"isWhite":true,"sites":["a.com"]})" << true
                                    << object(R"({"isWhite":true,"sites":["a.com"]})");
        // Text that does not parse is not refused: it replaces the list with an empty object. That
        // differs from the initial list, so it is announced and saved.
        QTest::newRow("not JSON") << "{\"isWhite\":" << true << QJsonObject();
        QTest::newRow("array") << R"(["a.com"])" << true << QJsonObject();
    }
    void blockListComparesAsJson()
    {
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        // Set before the spies exist, so that its own signal is not counted.
        rules.setBlockList(QStringLiteral(R"({"isWhite":false,"sites":["a.com"]})"));
        const QByteArray before = read(rulesFile());
        QSignalSpy changed(&rules, &HsConfigHandler::blockListChanged);
        QSignalSpy timeChanged(&rules, &HsConfigHandler::unblockTimeChanged);

        QFETCH(QString, payload);
        QFETCH(bool, changes);
        QFETCH(QJsonObject, stored);
        rules.setBlockList(payload);
        QCOMPARE(changed.size(), changes ? 1 : 0);
        QCOMPARE(rules.blockList(), stored);
        QCOMPARE(rules.blockListJson(), QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Indented)));
        // The file changes exactly when the list does; another key order or spacing leaves the
        // bytes alone.
        QCOMPARE(read(rulesFile()) != before, changes);
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
        QCOMPARE(timeChanged.size(), 0);
    }

    void modeAndIntervalsAreSavedButNotAnnounced()
    {
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        QSignalSpy timeChanged(&rules, &HsConfigHandler::unblockTimeChanged);
        QSignalSpy listChanged(&rules, &HsConfigHandler::blockListChanged);

        // Equal to the loaded mode, so no save happens. The 7 that follows differs and is written.
        rules.setAppMode(0);
        QCOMPARE(read(rulesFile()), QByteArray());
        rules.setAppMode(7);
        QCOMPARE(rules.appMode(), 7);
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());

        // Intervals are replaced and saved even when nothing differs.
        QVERIFY(QFile::remove(rulesFile()));
        // The list was empty already. With the file removed, its return can only come from this
        // call.
        rules.setIntervals(QStringLiteral("[]"));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
        QCOMPARE(timeChanged.size() + listChanged.size(), 0);
    }

    void intervalsPayload_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QJsonArray>("intervals");
        // The order of the list and the order of the digits in "531" are both kept.
        QTest::newRow("two in order")
            << R"([{"start":36000,"end":39600,"days":"531"},{"start":0,"end":86400,"days":"7"}])"
            << array(R"([{"days":"531","end":39600,"start":36000},{"days":"7","end":86400,"start":0}])");
        QTest::newRow("object") << R"({"start":1})" << QJsonArray();
        QTest::newRow("not JSON") << "[{" << QJsonArray();
        QTest::newRow("empty text") << "" << QJsonArray();
    }
    void intervalsPayload()
    {
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        // Starts from one interval, so an empty result shows that a bad payload clears the list
        // and not merely that nothing was ever set.
        rules.setIntervals(QStringLiteral(R"([{"start":1,"end":2,"days":"1"}])"));
        QFETCH(QString, payload);
        QFETCH(QJsonArray, intervals);
        rules.setIntervals(payload);
        QCOMPARE(intervalsOf(rules), intervals);
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
    }

    void intervalReading_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("days");
        QTest::newRow("complete") << QByteArray(R"({"start":32400,"end":61200,"days":"135"})") << 32400 << 61200
                                  << "135";
        QTest::newRow("until midnight") << QByteArray(R"({"start":0,"end":86400,"days":"7"})") << 0 << 86400 << "7";
        QTest::newRow("empty object") << QByteArray("{}") << 0 << 0 << "";
        QTest::newRow("number") << QByteArray("5") << 0 << 0 << "";
        QTest::newRow("string") << QByteArray(R"("09:00")") << 0 << 0 << "";
        QTest::newRow("null") << QByteArray("null") << 0 << 0 << "";
        QTest::newRow("times as text") << QByteArray(R"({"start":"100","end":"200","days":"1"})") << 0 << 0 << "1";
        QTest::newRow("fractions") << QByteArray(R"({"start":1.5,"end":2.5})") << 0 << 0 << "";
        // 3000000000 does not fit an int; it must give 0, not a wrapped value.
        QTest::newRow("out of int range") << QByteArray(R"({"start":3000000000,"end":-3000000000})") << 0 << 0 << "";
        // Negative times that fit an int pass through unchanged.
        QTest::newRow("negative") << QByteArray(R"({"start":-5,"end":10})") << -5 << 10 << "";
        QTest::newRow("days as number") << QByteArray(R"({"start":1,"end":2,"days":135})") << 1 << 2 << "";
    }
    void intervalReading()
    {
        QFETCH(QByteArray, element);
        // Wrapped in an array so that bare values such as 5 or null can be parsed as a document
        // and taken out again.
        const QJsonValue value = QJsonDocument::fromJson("[" + element + "]").array().at(0);
        const HsInterval interval(value, nullptr);
        QTEST(interval.start(), "start");
        QTEST(interval.end(), "end");
        QTEST(interval.days(), "days");
    }

    // A default-built interval runs from 43200 (12 * 3600, noon) to 86400 (the end of the day),
    // unlike one read from an empty object, which has zeros.
    void intervalDefaultsAndJson()
    {
        const HsInterval interval;
        QCOMPARE(interval.start(), 43200);
        QCOMPARE(interval.end(), 86400);
        QCOMPARE(interval.days(), QString());
        QCOMPARE(QJsonDocument(QJsonArray { interval.toJson() }).toJson(QJsonDocument::Compact),
            QByteArray(R"([{"days":"","end":86400,"start":43200}])"));
    }

    // The setters return whether the value changed: 100 set twice gives true, then false, and a
    // single signal.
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
        QCOMPARE(::link(QFile::encodeName(rulesFile()).constData(), QFile::encodeName(oldName).constData()), 0);

        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        // Differs from the loaded 4102444800, so it causes a save. The old name must keep the old
        // bytes, which shows that a new file took the place of the first.
        rules.setUnblockTime(0);
        QCOMPARE(read(oldName), fullState);
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
        // Hidden files are listed as well, so a temporary file left behind by the save would show
        // up here.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
            QStringList({ QStringLiteral("hushwell-server.json"), QStringLiteral("old.json") }));
    }

    void unreadableCopyIsKeptOnce()
    {
        write(rulesFile(), "garbage");
        write(copyFile(), "older copy");
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        // Loading leaves an earlier copy alone; the first save below replaces it with the content
        // just found unreadable.
        QCOMPARE(read(copyFile()), QByteArray("older copy"));

        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression("Rules file could not be read.*hushwell-server.json.corrupt"));
        rules.setAppMode(1);
        QCOMPARE(read(copyFile()), QByteArray("garbage"));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());

        // Later saves leave the copy alone.
        write(copyFile(), "kept by the user");
        // Must differ from the mode set before, or no save would take place and the check would
        // prove nothing.
        rules.setAppMode(2);
        QCOMPARE(read(copyFile()), QByteArray("kept by the user"));
    }

    // Without a copy the unreadable file stays in place. The new mode is held in memory only, and
    // each later change tries the copy again before saving.
    void unreadableFileIsNotOverwrittenWithoutItsCopy()
    {
        write(rulesFile(), "garbage");
        QVERIFY(QDir().mkpath(copyFile())); // nothing can be written there
        HsConfigHandler rules(folder(), nullptr);
        QVERIFY(rules.load());
        rules.setAppMode(1);
        QCOMPARE(rules.appMode(), 1);
        QCOMPARE(read(rulesFile()), QByteArray("garbage"));

        QVERIFY(QDir(copyFile()).removeRecursively());
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Rules file could not be read"));
        // With the directory gone the copy succeeds, and only then is the rules file replaced, now
        // with mode 2.
        rules.setAppMode(2);
        QCOMPARE(read(copyFile()), QByteArray("garbage"));
        QCOMPARE(read(rulesFile()), rules.toJson().toUtf8());
    }
};

// Runs on a core application, so the tests need no display.
QTEST_GUILESS_MAIN(TestConfigHandler)
#include "tst_confighandler.moc"
