// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules store's reader and writer of JSON texts against Qt's own: every text, well formed or
// not, gives what QJsonDocument::fromJson and toJson(Indented) make of it, byte for byte.
#include "hsindentedjson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

namespace {
// Levels count the outer object too, so 16 allows the object and fifteen arrays inside one
// another.
constexpr int maxDepth = 16;
// One mebibyte, measured on the indented UTF-8 output. It lies far above what the comparison tests
// produce, so there the size limit never decides the outcome.
constexpr qint64 maxBytes = 1024 * 1024;

// The reference result. A text that Qt cannot parse, or whose top level is an array or a bare
// value, gives an empty object, so malformed rows expect the empty object's text and not an error.
QByteArray qtIndented(const QString& text)
{
    return QJsonDocument(QJsonDocument::fromJson(text.toUtf8()).object()).toJson(QJsonDocument::Indented);
}

// Builds a text with `levels` containers around one another, the object being the first: nested(3)
// is {"a":[[]]}. Needs at least 2, since 1 leaves the key without a value and the text is no
// longer JSON.
QString nested(int levels)
{
    return QStringLiteral("{\"a\":") + QString(levels - 1, QLatin1Char('[')) + QString(levels - 1, QLatin1Char(']'))
        + QLatin1Char('}');
}

// Why a text read otherwise than Qt reads it, or nothing.
QString difference(const QString& text)
{
    // Both limits are the wide ones, so a refusal here counts as a difference. A text passed in
    // must therefore stay within them or, like the 2000 levels below, be one that Qt itself
    // rejects.
    const HsIndentedJson::Text read = HsIndentedJson::ofObject(text, maxDepth, maxBytes);
    const QByteArray expected = qtIndented(text);
    if (read.outcome != HsIndentedJson::Outcome::Written)
        return QStringLiteral("not written");
    if (read.text.toUtf8() != expected)
        return QStringLiteral("%1 instead of %2").arg(read.text, QString::fromUtf8(expected));
    // The counts are checked against Qt's bytes and not against the length of read.text, which is
    // in UTF-16 units: é is one unit but two bytes.
    if (read.utf8Bytes != expected.size() || read.lineBreaks != expected.count('\n'))
        return QStringLiteral("%1 bytes and %2 lines counted").arg(read.utf8Bytes).arg(read.lineBreaks);
    return QString();
}
} // namespace

// Lets the enum be stored in a QVariant, which is how a test data column holds its values.
Q_DECLARE_METATYPE(HsIndentedJson::Outcome)

class TestIndentedJson : public QObject {
    Q_OBJECT

private slots:
    void readsLikeQt_data()
    {
        QTest::addColumn<QString>("text");
        const QChar high(0xD800);
        const QChar low(0xDC00);
        struct Case {
            const char* name;
            const char16_t* text;
        };
        const Case texts[] = {
            { "not JSON", uR"({"isWhite":)" },
            { "empty text", u"" },
            { "blank", u" \n\t\r " },
            { "array", uR"(["a.com"])" },
            { "number", u"5" },
            { "string", uR"("a.com")" },
            { "garbage after the object", u"{} x" },
            { "a second object", u"{}{}" },
            { "spaces around", u" \r\n\t{ \"a\" :\t[ 1 , 2 ]\n}\r\n " },
            { "keys out of order", uR"({"sites":["a.com"],"isWhite":true})" },
            { "repeated keys", uR"({"a":1,"b":2,"a":3,"c":{"x":1,"x":[]},"a":4})" },
            { "keys past U+E000 and beyond the BMP", u"{\"\\uffff\":1,\"\U0001F600\":2,\"\uE000\":3}" },
            { "keys Qt escapes", u"{\"a\\\"b\":1,\"a\\\\b\":2,\"\\u0001\":3,\"\\n\":4}" },
            { "empty key", uR"({"":1,"a":2})" },
            { "whole numbers", uR"({"a":0,"b":-0,"c":9223372036854775807,"d":-9223372036854775808,"e":120})" },
            { "numbers beyond 64 bits",
                uR"({"a":9223372036854775808,"b":-9223372036854775809,"c":123456789012345678901})" },
            { "fractions and exponents", uR"({"a":1.0,"b":1.5,"c":1e2,"d":1E-2,"e":-0.0,"f":2.5e+3,"g":0.1})" },
            { "an exponent too large", uR"({"a":1e400})" },
            { "an exponent too small", uR"({"a":1e-400})" },
            { "a leading zero", uR"({"a":01})" },
            { "a lone minus", uR"({"a":-})" },
            { "a trailing point", uR"({"a":1.})" },
            { "a leading point", uR"({"a":.5})" },
            { "a plus", uR"({"a":+1})" },
            { "literals", uR"({"a":true,"b":false,"c":null})" },
            { "a broken literal", uR"({"a":tru})" },
            { "a literal run on", uR"({"a":truex})" },
            { "escapes",
                u"{\"a\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0041\\u00e9\\u2028\\u2029\\u0000\\u001f\\u007f\\uFFFF\"}" },
            { "an unknown escape", u"{\"a\":\"\\a\\q\"}" },
            { "bad hex", u"{\"a\":\"\\u12g4\"}" },
            { "short hex", u"{\"a\":\"\\u12\"}" },
            { "an escaped pair", u"{\"a\":\"\\ud83d\\ude00 \\uD834\\uDD1E\"}" },
            { "escaped lone surrogates",
                u"{\"a\":\"\\ud800\",\"b\":\"\\udc00x\",\"c\":\"\\ud800\\u0041\",\"d\":\"\\ud83d\U0001F600\"}" },
            { "characters beyond ASCII",
                u"{\"a\":\"\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444\",\"b\":\"\u4f8b\u5b50\",\"c\":"
                u"\"\U0001F600\","
                u"\"d\":\"\u2028\u2029\uFEFF\uFFFE\u00e9\"}" },
            { "control characters as they are", u"{\"a\":\"x\ty\x01z\x1f\",\"b\":\"\x7f\"}" },
            { "an unterminated string", u"{\"a\":\"abc" },
            { "an unterminated object", uR"({"a":[1,2])" },
            { "no colon", uR"({"a" 1})" },
            { "no comma", uR"({"a":1 "b":2})" },
            { "a comma too many in an object", uR"({"a":1,})" },
            { "a comma too many in an array", uR"({"a":[1,]})" },
            { "a key not a string", uR"({a:1})" },
            { "empty containers", uR"({"a":{},"b":[],"c":[{}],"d":[[]],"e":{"f":{}},"g":[[],{}]})" },
            { "a byte order mark", u"\uFEFF{\"a\":1}" },
        };
        for (const Case& row : texts)
            QTest::newRow(row.name) << QString::fromUtf16(row.text);
        QTest::newRow("a raw lone high surrogate") << QStringLiteral("{\"a\":\"x") + high + QStringLiteral("y\"}");
        QTest::newRow("a raw lone low surrogate") << QStringLiteral("{\"a\":\"") + low + QStringLiteral("\"}");
        QTest::newRow("a raw lone surrogate in a key") << QStringLiteral("{\"") + high + QStringLiteral("\":1}");
        // The NUL is appended as a QChar, since inside the table it would end the text early and
        // leave a plain {}.
        QTest::newRow("a NUL after the object") << QStringLiteral("{}") + QChar(0);
        QTest::newRow("nested as deep as allowed") << nested(maxDepth);
        // Qt's parser gives up far beyond any depth allowed: an empty object.
        QTest::newRow("nested past Qt's parser") << nested(2000);
    }
    void readsLikeQt()
    {
        QFETCH(QString, text);
        const QString why = difference(text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("text");
        // The values streamed into a row must have exactly the column's type, hence the
        // qint64(600) below where a bare 600 would be an int.
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<HsIndentedJson::Outcome>("outcome");
        using Outcome = HsIndentedJson::Outcome;
        QTest::newRow("one level too deep") << nested(maxDepth + 1) << maxBytes << Outcome::TooDeep;
        QTest::newRow("too deep, Compact")
            << QStringLiteral("{\"a\":[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]}") << maxBytes << Outcome::TooDeep;
        const QString sites = QStringLiteral(R"({"sites":["a.com","b.org"]})");
        // Taken from Qt's output, because the limit applies to the indented form: these 27 bytes
        // of input become 58. A limit of 58 must still be accepted and 57 refused, which pins the
        // comparison as inclusive.
        const qint64 size = qtIndented(sites).size();
        QTest::newRow("as large as allowed") << sites << size << Outcome::Written;
        QTest::newRow("a byte too large") << sites << size - 1 << Outcome::TooLarge;
        // Some thirty bytes of input pass 600 once each level has its own lines, four spaces
        // deeper than the last. The nesting stays within maxDepth, so size and not depth is the
        // reason for the refusal.
        QTest::newRow("too large once indented")
            << QStringLiteral(R"({"a":[[[[[[[[[[[[1]]]]]]]]]]]]})") << qint64(600) << Outcome::TooLarge;
    }
    void refusals()
    {
        QFETCH(QString, text);
        QFETCH(qint64, limit);
        QFETCH(HsIndentedJson::Outcome, outcome);
        const HsIndentedJson::Text read = HsIndentedJson::ofObject(text, maxDepth, limit);
        QCOMPARE(read.outcome, outcome);
        if (outcome == HsIndentedJson::Outcome::Written) {
            QCOMPARE(read.text.toUtf8(), qtIndented(text));
        } else {
            // A refusal hands back no partial text. For TooLarge the byte count must also show
            // that the limit was passed; for TooDeep the count is left unchecked.
            QVERIFY(read.text.isEmpty());
            QVERIFY(outcome == HsIndentedJson::Outcome::TooDeep || read.utf8Bytes > limit);
        }
    }

    // Texts near the forms peers send, edited at random places: wherever the reader takes a text
    // itself and wherever it leaves it to Qt's parser, the result is Qt's. The same texts every run.
    void editedTextsReadLikeQt()
    {
        // Parsed and written again by Qt, so both starting forms have Qt's own key order and
        // spelling before any edit.
        const QJsonObject list = QJsonDocument::fromJson(
            QString::fromUtf16(u"{\"isWhite\":true,\"sites\":[\"a.com\",\"b.org/x?y=1\",\"\u043f.\u0440\u0444\","
                               u"\"q\\\"\\\\\",\"\U0001F600\"],\"n\":[0,-12,true,null,{}]}")
                .toUtf8())
                                     .object();
        const QString forms[] = {
            QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)),
            QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)),
        };
        // Brackets, separators, escape and number characters and the letters of true, false and
        // null, so that many edits land close to valid JSON. The lone surrogates, é, U+2028 and a
        // control character try the string handling.
        const QString pieces = QStringLiteral("{}[]\",:\\ \n\tu0123456789abcdefABCDEF.eE-+trulsn/") + QChar(0xD800)
            + QChar(0xDC00) + QChar(0xE9) + QChar(0x2028) + QChar(0x01);
        // A fixed seed makes a failure repeatable. Adding, dropping or reordering a draw in the
        // loop changes the texts that follow.
        QRandomGenerator random(30);
        for (int n = 0; n < 4000; ++n) {
            QString text = forms[n % 2];
            // One to three edits. The forms hold four opening brackets, so at most seven can stand
            // in a text, well below maxDepth, and no text is refused for depth.
            for (int edits = 1 + int(random.bounded(3)); edits > 0; --edits) {
                // Positions are UTF-16 units, so an edit can split the emoji's pair. The bound is
                // never zero, as three removals cannot empty either form.
                const qsizetype at = random.bounded(int(text.size()));
                // Drawn even when the edit turns out to be a removal, which ignores it.
                const QChar piece = pieces.at(random.bounded(int(pieces.size())));
                switch (random.bounded(3)) {
                case 0:
                    text.insert(at, piece);
                    break;
                case 1:
                    text.remove(at, 1);
                    break;
                default:
                    text[at] = piece;
                }
            }
            const QString why = difference(text);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(text, why)));
        }
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestIndentedJson)
#include "tst_indentedjson.moc"
