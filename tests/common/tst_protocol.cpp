// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The protocol unit on its own: every wire text as built, and what the readers make of texts.
#include "hsprotocol.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Holds HsProtocol's builders to exact texts and its readers to exact results, including what they
// fall back to on bad input. Two small helpers turn JSON literals into Qt values, and one sample
// site list, kept both as an object and as indented text, serves builder and reader rows alike.
// The _data slots make the tables, often calling the builders while doing so, and the slots of the
// same name compare row by row. Some reader rows take a builder's output as input, so a change to
// the wire format shows on both sides.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// A literal that is malformed or not an array gives an empty array without any error, so a slip in
// a row's JSON can pass for an intended empty value.
QJsonArray array(const char* json)
{
    return QJsonDocument::fromJson(json).array();
}

const QJsonObject sites = object(R"({"isWhite":true,"sites":["a.com","b.org/x"]})");
// Must stay the exact indented form of the object above: keys in sorted order, four spaces a level
// and a newline at the end. Rows compare it character by character, so change the two together.
const char* const sitesIndented = R"({
    "isWhite": true,
    "sites": [
        "a.com",
        "b.org/x"
    ]
}
)";
} // namespace

// Qt Test carries column values in QVariant, which needs these types declared before the tables
// and QFETCH use them.
Q_DECLARE_METATYPE(HsProtocol::State)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestProtocol : public QObject {
    Q_OBJECT

private slots:
    // The builders run while the table is filled, so the test itself only compares two strings.
    void texts_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");

        QTest::newRow("extension hello") << HsProtocol::extensionHello << "extension";
        QTest::newRow("client hello") << HsProtocol::clientHello << "client";
        QTest::newRow("block command") << HsProtocol::blockCommand(1700000000) << "block-1700000000";
        // The time is above 2147483647, the largest signed 32-bit value, so a builder that went
        // through int would write another number.
        QTest::newRow("block command beyond 32 bits") << HsProtocol::blockCommand(4102444800) << "block-4102444800";
        // Unblocking has no command of its own: it is a block whose end is 0.
        QTest::newRow("unblock command") << HsProtocol::blockCommand(0) << "block-0";
        QTest::newRow("mode command") << HsProtocol::switchModeCommand(2) << "switchMode-2";
        // The list travels indented, final newline included, whereas the intervals below travel
        // compact.
        QTest::newRow("block-list command")
            << HsProtocol::blockListCommand(sites) << QStringLiteral("blockList-") + QString::fromUtf8(sitesIndented);
        // The keys go in as start, end, days and come out as days, end, start, because QJsonObject
        // keeps its keys sorted.
        QTest::newRow("intervals command")
            << HsProtocol::intervalsCommand(array(R"([{"start":32400,"end":61200,"days":"531"}])"))
            << R"(intervals-[{"days":"531","end":61200,"start":32400}])";
        QTest::newRow("empty intervals command") << HsProtocol::intervalsCommand({}) << "intervals-[]";
        QTest::newRow("count message") << HsProtocol::extensionCountMessage(3) << "extensionCount-3";
        QTest::newRow("browsers message") << HsProtocol::extensionBrowsersMessage(
            { { QStringLiteral("firefox"), 2 }, { QStringLiteral("chrome"), 1 } })
                                          << R"(extensionBrowsers-{"chrome":1,"firefox":2})";
        QTest::newRow("browsers message, none") << HsProtocol::extensionBrowsersMessage({}) << "extensionBrowsers-{}";
        QTest::newRow("unblock-time message")
            << HsProtocol::unblockTimeMessage(4102444800) << "{\n    \"unblockTime\": 4102444800\n}\n";
        // Qt writes the expected text here, because inside the outer object the list sits one
        // level deeper than in the indented sample.
        const QString blockListMessage
            = QString::fromUtf8(QJsonDocument(QJsonObject { { "blockList", sites } }).toJson(QJsonDocument::Indented));
        QTest::newRow("block-list message") << HsProtocol::blockListMessage(sites) << blockListMessage;
        // The overload that takes text must give the same message as the one that takes an object.
        // Pasting the kept text in unchanged would not do, since its inner lines need four more
        // spaces.
        QTest::newRow("block-list message from the kept list")
            << HsProtocol::blockListMessage(QString::fromUtf8(sitesIndented)) << blockListMessage;
        QTest::newRow("block-state text, block running")
            << HsProtocol::blockStateText(4102444800, sites) << QString::fromUtf8(sitesIndented);
        // An end of 0 means no block and gives an empty text, even though a list is passed. The
        // end is not held against the clock: in the next row an end of 1 still counts as running.
        QTest::newRow("block-state text, no block") << HsProtocol::blockStateText(0, sites) << "";
        // The server sends the block list's text it keeps.
        QTest::newRow("block-state text from the kept list, block running")
            << HsProtocol::blockStateText(1, QString::fromUtf8(sitesIndented)) << QString::fromUtf8(sitesIndented);
        QTest::newRow("block-state text from the kept list, no block")
            << HsProtocol::blockStateText(0, QString::fromUtf8(sitesIndented)) << "";
        // Qt's indented writer puts the closing bracket of an empty object or array on a line of
        // its own, so the text has to do the same.
        QTest::newRow("full state text, fresh") << HsProtocol::fullStateText({})
                                                << "{\n    \"appMode\": 0,\n    \"blockList\": {\n    },\n"
                                                   "    \"intervalList\": [\n    ],\n    \"unblockTime\": 0\n}\n";
        // The initialiser order is mode, end time, block list, intervals, but the text has its
        // keys sorted, which puts unblockTime last.
        QTest::newRow("full state text") << HsProtocol::fullStateText(
            { 1, 4102444800, object(R"({"sites":["a.com"]})"), array(R"([{"days":"7","end":2,"start":1}])") })
                                         << R"({
    "appMode": 1,
    "blockList": {
        "sites": [
            "a.com"
        ]
    },
    "intervalList": [
        {
            "days": "7",
            "end": 2,
            "start": 1
        }
    ],
    "unblockTime": 4102444800
}
)";
    }
    void texts()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    // Put together from the texts of its parts, the state is what Qt's writer makes of it whole.
    void fullStateJsonIsQtsText_data()
    {
        QTest::addColumn<HsProtocol::State>("state");
        QTest::newRow("fresh") << HsProtocol::State {};
        QTest::newRow("full") << HsProtocol::State { 2, 5, sites, array(R"([{"days":"1","end":2,"start":1}])") };
        // These are the characters where a writer of its own could part from Qt's: Cyrillic, an
        // emoji stored as a surrogate pair, a line separator, a quote, a backslash, control
        // characters and a lone surrogate, which has no valid UTF-8 form.
        QTest::newRow("beyond ASCII and escaped") << HsProtocol::State { 1, -1,
            QJsonObject { { "sites",
                QJsonArray { QString::fromUtf16(u"\u043f.\u0440\u0444 \U0001F600 \u2028"),
                    QStringLiteral("q\"\\\n\x01"), QString(QChar(0xD800)) + QChar(0x7f) } } },
            QJsonArray() };
        // With 3000 sites the text is long enough to show a part that is cut off or a separator
        // that goes astray far into the list.
        QJsonArray many;
        for (int n = 0; n < 3000; ++n)
            many.append(QStringLiteral("s%1.example.com").arg(n));
        QTest::newRow("long") << HsProtocol::State { 0, 4102444800, QJsonObject { { "sites", many } }, QJsonArray() };
    }
    void fullStateJsonIsQtsText()
    {
        QFETCH(HsProtocol::State, state);
        // A field added to the state's JSON has to be added here too, or the two texts differ. The
        // order of the entries does not matter, as the object sorts them.
        const QJsonObject object {
            { "appMode", state.appMode },
            { "blockList", state.blockList },
            { "intervalList", state.intervalList },
            { "unblockTime", state.unblockTime },
        };
        QCOMPARE(HsProtocol::fullStateJson(state), QJsonDocument(object).toJson(QJsonDocument::Indented));
    }

    void readState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isObject");
        QTest::addColumn<bool>("wellTyped");
        QTest::addColumn<std::optional<int>>("appMode");
        QTest::addColumn<std::optional<qint64>>("unblockTime");
        QTest::addColumn<QStringList>("present"); // of intervalList and blockList
        QTest::addColumn<QJsonArray>("intervalList");
        QTest::addColumn<QJsonObject>("blockList");

        // An unset value stands for a key that is absent. A key that is there with an unusable
        // value reads as 0 instead, so the two cases stay apart.
        const std::optional<int> noMode;
        const std::optional<qint64> noTime;
        const QStringList both { "intervalList", "blockList" };
        QTest::newRow("full state text") << HsProtocol::fullStateText(
            { 2, 4102444800, sites, array(R"([{"days":"7","end":2,"start":1}])") })
                                         << true << true << std::optional<int>(2) << std::optional<qint64>(4102444800)
                                         << both << array(R"([{"days":"7","end":2,"start":1}])") << sites;
        // A message with a single key goes through the same reader as the full state, and whatever
        // it does not mention stays unset.
        QTest::newRow("unblock-time message")
            << HsProtocol::unblockTimeMessage(0) << true << true << noMode << std::optional<qint64>(0) << QStringList()
            << QJsonArray() << QJsonObject();
        QTest::newRow("empty object") << "{}" << true << true << noMode << noTime << QStringList() << QJsonArray()
                                      << QJsonObject();
        QTest::newRow("other keys only") << R"({"x": 1})" << true << true << noMode << noTime << QStringList()
                                         << QJsonArray() << QJsonObject();
        // Text that is no JSON object still counts as well typed, since no key was found with a
        // wrong type. A caller has to look at isObject as well.
        QTest::newRow("not JSON") << "{\"appMode\": 1," << false << true << noMode << noTime << QStringList()
                                  << QJsonArray() << QJsonObject();
        QTest::newRow("empty text") << "" << false << true << noMode << noTime << QStringList() << QJsonArray()
                                    << QJsonObject();
        QTest::newRow("array") << "[1]" << false << true << noMode << noTime << QStringList() << QJsonArray()
                               << QJsonObject();
        // The mode is present but falls back to 0, which is also a valid mode. Only wellTyped
        // tells the fallback from a real 0.
        QTest::newRow("mode as text") << R"({"appMode": "1"})" << true << false << std::optional<int>(0) << noTime
                                      << QStringList() << QJsonArray() << QJsonObject();
        QTest::newRow("mode a fraction") << R"({"appMode": 1.5})" << true << false << std::optional<int>(0) << noTime
                                         << QStringList() << QJsonArray() << QJsonObject();
        // 4294967296 is 2 to the power of 32, so cutting it to 32 bits would give 0 as well;
        // wellTyped being false shows that it was refused.
        QTest::newRow("mode beyond 32 bits") << R"({"appMode": 4294967296})" << true << false << std::optional<int>(0)
                                             << noTime << QStringList() << QJsonArray() << QJsonObject();
        // The reader judges types, not ranges, so a negative time passes as it is.
        QTest::newRow("negative time") << R"({"unblockTime": -5})" << true << true << noMode
                                       << std::optional<qint64>(-5) << QStringList() << QJsonArray() << QJsonObject();
        QTest::newRow("time as text") << R"({"unblockTime": "x"})" << true << false << noMode
                                      << std::optional<qint64>(0) << QStringList() << QJsonArray() << QJsonObject();
        // A null is not the same as a missing key: the time counts as present, reads as 0 and is
        // wrongly typed.
        QTest::newRow("time null") << R"({"unblockTime": null})" << true << false << noMode << std::optional<qint64>(0)
                                   << QStringList() << QJsonArray() << QJsonObject();
        // A list of the wrong kind is reported as present but empty.
        QTest::newRow("interval list an object") << R"({"intervalList": {}})" << true << false << noMode << noTime
                                                 << QStringList { "intervalList" } << QJsonArray() << QJsonObject();
        // The array is handed over with its bad element still in it, so whoever goes through the
        // intervals has to check wellTyped first.
        QTest::newRow("interval not an object") << R"({"intervalList": [5]})" << true << false << noMode << noTime
                                                << QStringList { "intervalList" } << array("[5]") << QJsonObject();
        QTest::newRow("interval start as text")
            << R"({"intervalList": [{"start": "1"}]})" << true << false << noMode << noTime
            << QStringList { "intervalList" } << array(R"([{"start":"1"}])") << QJsonObject();
        QTest::newRow("interval days as number")
            << R"({"intervalList": [{"days": 135}]})" << true << false << noMode << noTime
            << QStringList { "intervalList" } << array(R"([{"days":135}])") << QJsonObject();
        // Only keys that are there have their types checked, so an interval without any of them is
        // well typed.
        QTest::newRow("interval keys missing") << R"({"intervalList": [{}]})" << true << true << noMode << noTime
                                               << QStringList { "intervalList" } << array("[{}]") << QJsonObject();
        QTest::newRow("block list an array") << R"({"blockList": ["a.com"]})" << true << false << noMode << noTime
                                             << QStringList { "blockList" } << QJsonArray() << QJsonObject();
        // The block list only has to be an object. What it holds is not checked, and even sites
        // given as a number passes unchanged.
        QTest::newRow("block list of anything")
            << R"({"blockList": {"sites": 5, "x": [1]}})" << true << true << noMode << noTime
            << QStringList { "blockList" } << QJsonArray() << object(R"({"sites": 5, "x": [1]})");
    }
    void readState()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, present);
        const HsProtocol::StateReading reading = HsProtocol::readState(text);
        QTEST(reading.isObject, "isObject");
        QTEST(reading.wellTyped, "wellTyped");
        QTEST(reading.appMode, "appMode");
        QTEST(reading.unblockTime, "unblockTime");
        // Presence is compared separately, because value_or below turns an absent list into an
        // empty one and would hide the difference.
        QCOMPARE(reading.intervalList.has_value(), present.contains(QLatin1String("intervalList")));
        QCOMPARE(reading.blockList.has_value(), present.contains(QLatin1String("blockList")));
        QTEST(reading.intervalList.value_or(QJsonArray()), "intervalList");
        QTEST(reading.blockList.value_or(QJsonObject()), "blockList");
    }

    // The one test that tells a stored whole number from a fallback, for both widths.
    void wholeNumbers_data()
    {
        // An unset result means that the value is not a whole number of that width, which a plain
        // 0 could not express.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<std::optional<int>>("asInt");
        QTest::addColumn<std::optional<qint64>>("asInt64");
        QTest::newRow("zero") << QJsonValue(0) << std::optional<int>(0) << std::optional<qint64>(0);
        QTest::newRow("one") << QJsonValue(1) << std::optional<int>(1) << std::optional<qint64>(1);
        QTest::newRow("negative") << QJsonValue(-5) << std::optional<int>(-5) << std::optional<qint64>(-5);
        // The same value fits qint64 but not int, so the two readers must disagree on this row.
        QTest::newRow("beyond 32 bits") << QJsonValue(qint64(4102444800)) << std::optional<int>()
                                        << std::optional<qint64>(4102444800);
        QTest::newRow("fraction") << QJsonValue(1.5) << std::optional<int>() << std::optional<qint64>();
        // JSON does not tell 2.0 from 2, so what counts is the value and not how it was stored.
        QTest::newRow("whole double") << QJsonValue(2.0) << std::optional<int>(2) << std::optional<qint64>(2);
        // 1e20 is whole but above 9223372036854775807, the qint64 maximum, so neither reader may
        // return it.
        QTest::newRow("beyond 64 bits") << QJsonValue(1e20) << std::optional<int>() << std::optional<qint64>();
        QTest::newRow("text") << QJsonValue(QStringLiteral("1")) << std::optional<int>() << std::optional<qint64>();
        QTest::newRow("bool") << QJsonValue(true) << std::optional<int>() << std::optional<qint64>();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<int>() << std::optional<qint64>();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << std::optional<int>()
                                 << std::optional<qint64>();
    }
    void wholeNumbers()
    {
        QFETCH(QJsonValue, value);
        QTEST(HsProtocol::wholeInt(value), "asInt");
        QTEST(HsProtocol::wholeInt64(value), "asInt64");
    }

    void commands_data()
    {
        // Without a match the expected payload is empty and the number 0. With a match, 0 also
        // stands for a payload that is not a number.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<qint64>("number");

        QTest::newRow("block") << "block-4102444800" << HsProtocol::blockPrefix << true << "4102444800"
                               << qint64(4102444800);
        // The prefix ends at the first hyphen, so the second one is the minus sign of -5.
        QTest::newRow("block negative") << "block--5" << HsProtocol::blockPrefix << true << "-5" << qint64(-5);
        QTest::newRow("block letters") << "block-abc" << HsProtocol::blockPrefix << true << "abc" << qint64(0);
        QTest::newRow("block nothing") << "block-" << HsProtocol::blockPrefix << true << "" << qint64(0);
        // Twenty nines do not fit into 64 bits; the result is 0 and not the largest possible
        // number.
        QTest::newRow("block overflow") << "block-99999999999999999999" << HsProtocol::blockPrefix << true
                                        << "99999999999999999999" << qint64(0);
        QTest::newRow("mode") << "switchMode-1" << HsProtocol::switchModePrefix << true << "1" << qint64(1);
        // A number in a command has to be plain integer text, so "1.0" gives 0, although a JSON
        // value of 2.0 passes as whole.
        QTest::newRow("mode fraction") << "switchMode-1.0" << HsProtocol::switchModePrefix << true << "1.0"
                                       << qint64(0);
        QTest::newRow("capitalised") << "Block-0" << HsProtocol::blockPrefix << false << "" << qint64(0);
        QTest::newRow("not at start") << " block-0" << HsProtocol::blockPrefix << false << "" << qint64(0);
        // A prefix counts only at the start, so the "block-" within the site name changes nothing.
        // Nor can this message pass for a block command, because its sixth character is L and not
        // a hyphen.
        QTest::newRow("block list holding prefixes")
            << R"(blockList-{"sites":["block-1.com"]})" << HsProtocol::blockListPrefix << true
            << R"({"sites":["block-1.com"]})" << qint64(0);
        QTest::newRow("count") << "extensionCount-7" << HsProtocol::extensionCountPrefix << true << "7" << qint64(7);
        QTest::newRow("intervals") << "intervals-[]" << HsProtocol::intervalsPrefix << true << "[]" << qint64(0);
    }
    void commands()
    {
        QFETCH(QString, message);
        QFETCH(QString, prefix);
        // A view owns no characters, so the message has to outlive the payload.
        QStringView payload;
        QTEST(HsProtocol::splitCommand(message, prefix, &payload), "matches");
        QTEST(payload.toString(), "payload");
        QTEST(HsProtocol::toNumber64(payload), "number");
        QFETCH(qint64, number);
        // The 32-bit reader must give 0 for what does not fit, not a wrapped number. For
        // 4102444800 the cast to int yields -192522496, which differs from the original, so 0 is
        // expected; 7 survives the cast and is expected as 7.
        QCOMPARE(HsProtocol::toNumber(payload), qint64(int(number)) == number ? int(number) : 0);
    }

    // Broken text and JSON of the other kind both give an empty result with no sign of failure, so
    // these two readers cannot tell an error from an empty value.
    void lenientJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QJsonObject>("asObject");
        QTest::addColumn<QJsonArray>("asArray");
        QTest::newRow("object") << R"({"a": 1})" << object(R"({"a":1})") << QJsonArray();
        QTest::newRow("array") << "[1, 2]" << QJsonObject() << array("[1,2]");
        QTest::newRow("not JSON") << "{" << QJsonObject() << QJsonArray();
        QTest::newRow("empty") << "" << QJsonObject() << QJsonArray();
    }
    void lenientJson()
    {
        QFETCH(QString, json);
        QTEST(HsProtocol::toObject(json), "asObject");
        QTEST(HsProtocol::toArray(json), "asArray");
    }

    // What a GUI makes of the browsers message's payload: counts above 0, anything else left out.
    void readExtensionBrowsers_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("browsers");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("two") << R"({"chrome":1,"firefox":2})" << QStringList { "chrome", "firefox" }
                             << QList<int> { 1, 2 };
        QTest::newRow("none") << "{}" << QStringList() << QList<int>();
        // Only e remains: a is 0, b is negative, c is a text and d is a fraction. A bad entry is
        // dropped without losing the others.
        QTest::newRow("not counts") << R"({"a":0,"b":-1,"c":"2","d":1.5,"e":3})" << QStringList { "e" }
                                    << QList<int> { 3 };
        QTest::newRow("not an object") << "[1]" << QStringList() << QList<int>();
        QTest::newRow("not JSON") << "firefox" << QStringList() << QList<int>();
    }
    void readExtensionBrowsers()
    {
        QFETCH(QString, payload);
        const QMap<QString, int> read = HsProtocol::readExtensionBrowsers(payload);
        // QMap returns keys and values in the same ascending key order, so the two lists line up
        // entry by entry.
        QTEST(read.keys(), "browsers");
        QTEST(read.values(), "counts");
    }

    void hasSites_data()
    {
        QTest::addColumn<QJsonObject>("blockList");
        QTest::addColumn<bool>("hasSites");
        QTest::newRow("sites") << object(R"({"sites":["a.com"]})") << true;
        // Whether the list is white plays no part; only the presence of sites counts.
        QTest::newRow("white list with sites") << object(R"({"isWhite":true,"sites":["a.com"]})") << true;
        QTest::newRow("no block list") << QJsonObject() << false;
        QTest::newRow("no sites key") << object(R"({"isWhite":true})") << false;
        QTest::newRow("empty sites") << object(R"({"sites":[]})") << false;
        QTest::newRow("sites not an array") << object(R"({"sites":"a.com"})") << false;
        QTest::newRow("sites an object") << object(R"({"sites":{"a":1}})") << false;
        // Only the top-level sites key counts. The filled list deeper in comes first in the text,
        // so a plain search for the first "sites" would answer wrongly.
        QTest::newRow("sites deeper in") << object(R"({"other":{"sites":["a.com"]},"sites":[]})") << false;
        // An element of any kind makes the list non-empty, here an empty array. The brackets of
        // the list before it must not confuse the overload that reads text.
        QTest::newRow("sites after another list") << object(R"({"a":[[]],"sites":[[]]})") << true;
    }
    void hasSites()
    {
        QFETCH(QJsonObject, blockList);
        QTEST(HsProtocol::hasSites(blockList), "hasSites");
        // The same from the list's Indented text, as the server keeps it.
        QTEST(HsProtocol::hasSites(HsProtocol::indented(blockList)), "hasSites");
    }
};

// No display is needed, as this main creates a QCoreApplication and not a GUI one.
QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
