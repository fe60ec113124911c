// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsprotocol.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <cstring>

// Builds and reads the texts of the protocol: a prefix followed by a number or JSON, or a JSON
// object alone. On the reading side splitCommand() cuts off the prefix, and the conversion
// functions turn the payload into numbers, objects or arrays, with 0 or an empty value for what
// they cannot read. State messages are put together from JSON already in the Indented form, which
// two helpers measure and then write one level deeper as UTF-8. readState() goes the other way and
// also notes whether the values had the right types.
const QString HsProtocol::extensionHello = QStringLiteral("extension");
const QString HsProtocol::extensionProofPrefix = QStringLiteral("extension-");
const QString HsProtocol::clientHello = QStringLiteral("client");
const QString HsProtocol::blockPrefix = QStringLiteral("block-");
const QString HsProtocol::switchModePrefix = QStringLiteral("switchMode-");
const QString HsProtocol::blockListPrefix = QStringLiteral("blockList-");
const QString HsProtocol::intervalsPrefix = QStringLiteral("intervals-");
const QString HsProtocol::extensionCountPrefix = QStringLiteral("extensionCount-");
const QString HsProtocol::extensionBrowsersPrefix = QStringLiteral("extensionBrowsers-");
const QString HsProtocol::attemptPrefix = QStringLiteral("attempt-");
const QString HsProtocol::attemptsTodayPrefix = QStringLiteral("attemptsToday-");
const QString HsProtocol::wantBlockEnd = QStringLiteral("wantBlockEnd");
const QString HsProtocol::blockEndPrefix = QStringLiteral("blockEnd-");
const QString HsProtocol::historySettingsPrefix = QStringLiteral("historySettings-");
const QString HsProtocol::clearHistory = QStringLiteral("clearHistory");
const QString HsProtocol::historyCleared = QStringLiteral("historyCleared");

QUrl HsProtocol::serverUrl()
{
    return QUrl(QStringLiteral("ws://localhost:%1").arg(port));
}

QString HsProtocol::browserWordOfListName(QStringView listName)
{
    for (const Browser& browser : knownBrowsers) {
        if (browser.listName == listName)
            return browser.word;
    }
    // An empty word tells the caller that no known browser has this list name.
    return QString();
}

// The word the browser gives for itself is tried first and counts only for an entry with a first
// brand. After that the first entry whose token occurs in the user agent decides, so the order of
// knownBrowsers matters when several tokens match. If neither pass finds one, the answer is
// chromiumWord.
QString HsProtocol::chromiumFamilyWord(QStringView said, const QByteArray& userAgent)
{
    for (const Browser& browser : knownBrowsers) {
        if (!browser.brands.front().isEmpty() && browser.word == said)
            return browser.word;
    }
    for (const Browser& browser : knownBrowsers) {
        // An empty token would be found in every user agent, so entries without one are passed
        // over.
        if (!browser.userAgentToken.isEmpty() && userAgent.contains(browser.userAgentToken.data()))
            return browser.word;
    }
    return chromiumWord;
}

namespace {
using Lanes = quint16 __attribute__((vector_size(16)));
using Bytes = quint8 __attribute__((vector_size(8)));
// 16 bytes of two-byte units make 8 lanes, and Bytes has one byte for each of them.
constexpr qsizetype laneCount = sizeof(Lanes) / sizeof(quint16);
constexpr char nestedIndent[] = "    ";
// sizeof counts the closing null too: 5 - 1 = 4 spaces.
constexpr qsizetype nestedIndentBytes = sizeof nestedIndent - 1;

// An Indented text as it stands one level deeper inside another, as UTF-8: without its final line
// break, every further line four spaces further in. ASCII goes eight units a step. A lone
// surrogate, which Qt's writer never leaves, becomes '?' as in QString::toUtf8.
QStringView withoutFinalBreak(QStringView text)
{
    return text.endsWith(u'\n') ? text.chopped(1) : text;
}

// Eight units of ASCII, or nothing.
bool asciiLanes(const char16_t* at, Lanes* units)
{
    // Copied rather than read through a cast pointer, because a position within the text need not
    // be aligned for a vector.
    std::memcpy(units, at, sizeof *units);
    // The comparison fills a lane with ones where the unit is 0x80 or above and with zeros
    // elsewhere. Both 64-bit halves are therefore zero only if all eight units are ASCII.
    const auto nonAscii = *units >= 0x80;
    quint64 halves[2];
    std::memcpy(halves, &nonAscii, sizeof halves);
    return !(halves[0] | halves[1]);
}

// Tells how many bytes writeNestedUtf8() writes for `unit`, which the caller has already stepped
// past. When `unit` and the next one form a surrogate pair, `at` moves on once more, so that the
// low half is not counted again.
int utf8Length(char16_t unit, const char16_t*& at, const char16_t* end)
{
    if (unit == u'\n')
        return 1 + nestedIndentBytes;
    // A low surrogate seen here has no high one before it, as pairs are consumed whole further
    // down. It is written as '?', one byte.
    if (unit < 0x80 || QChar::isLowSurrogate(unit))
        return 1;
    if (unit < 0x800)
        return 2;
    if (QChar::isHighSurrogate(unit)) {
        if (at < end && QChar::isLowSurrogate(*at)) {
            ++at;
            return 4;
        }
        return 1;
    }
    return 3;
}

// Gives the exact length that writeNestedUtf8() fills. The callers allocate by it without
// initialising the memory, so a difference between the two functions would write past the end or
// leave unset bytes: a change to one needs the same change in the other.
qsizetype nestedUtf8Size(QStringView indented)
{
    const QStringView text = withoutFinalBreak(indented);
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    qsizetype bytes = 0;
    while (at < end) {
        Lanes units;
        // If fewer than eight units are left, or one of the eight is not ASCII, a single unit is
        // handled below and the test is made again from the next position.
        if (end - at >= laneCount && asciiLanes(at, &units)) {
            // Narrowing turns each lane of ones into the byte 0xFF and the others into 0, so the
            // whole block fits into one 64-bit mask.
            const Bytes breaks = __builtin_convertvector(units == u'\n', Bytes);
            quint64 breakMask;
            std::memcpy(&breakMask, &breaks, sizeof breakMask);
            // One bit a break, summed into the top byte.
            const quint64 breakCount = ((breakMask & 0x0101010101010101) * 0x0101010101010101) >> 56;
            // For a block with two breaks the masked value holds two ones, the multiplication
            // brings 2 into the top byte, and the block counts 8 + 4 * 2 = 16 bytes. The sum is at
            // most 8, so it cannot overflow that byte.
            bytes += laneCount + nestedIndentBytes * qsizetype(breakCount);
            at += laneCount;
            continue;
        }
        const char16_t unit = *at++;
        bytes += utf8Length(unit, at, end);
    }
    return bytes;
}

// Writes the nested text from `out` on and returns the position after its last byte, where the
// caller continues. The buffer must have room for nestedUtf8Size() bytes; no null is added.
char* writeNestedUtf8(char* out, QStringView indented)
{
    const QStringView text = withoutFinalBreak(indented);
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    while (at < end) {
        Lanes units;
        if (end - at >= laneCount && asciiLanes(at, &units)) {
            // Nothing is lost by the narrowing, since asciiLanes() has found every unit below
            // 0x80.
            const Bytes narrow = __builtin_convertvector(units, Bytes);
            const Bytes breaks = __builtin_convertvector(units == u'\n', Bytes);
            quint64 breakMask;
            std::memcpy(&breakMask, &breaks, sizeof breakMask);
            // Without a break the eight bytes go out in one copy. Otherwise they go one by one, so
            // that the four spaces can follow each '\n'.
            if (!breakMask) {
                std::memcpy(out, &narrow, laneCount);
                out += laneCount;
            } else {
                char chars[laneCount];
                std::memcpy(chars, &narrow, sizeof chars);
                for (const char c : chars) {
                    *out++ = c;
                    if (c == '\n')
                        out = std::copy_n(nestedIndent, nestedIndentBytes, out);
                }
            }
            at += laneCount;
            continue;
        }
        const char16_t unit = *at++;
        if (unit == u'\n') {
            *out++ = '\n';
            out = std::copy_n(nestedIndent, nestedIndentBytes, out);
        } else if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xC0 | unit >> 6);
            *out++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && at < end && QChar::isLowSurrogate(*at)) {
            // The pair becomes one code point of four bytes: 0x1F600 gives F0 9F 98 80. A high
            // surrogate without its low half falls through to the '?' below.
            const char32_t point = QChar::surrogateToUcs4(unit, *at++);
            *out++ = char(0xF0 | point >> 18);
            *out++ = char(0x80 | (point >> 12 & 0x3F));
            *out++ = char(0x80 | (point >> 6 & 0x3F));
            *out++ = char(0x80 | (point & 0x3F));
        } else if (QChar::isSurrogate(unit)) {
            *out++ = '?';
        } else {
            *out++ = char(0xE0 | unit >> 12);
            *out++ = char(0x80 | (unit >> 6 & 0x3F));
            *out++ = char(0x80 | (unit & 0x3F));
        }
    }
    return out;
}
} // namespace

// toInt() and toInteger() fall back to their default for anything but a whole number in range:
// asking with two defaults tells a fallback apart from a stored value.
std::optional<int> HsProtocol::wholeInt(const QJsonValue& value)
{
    // For 2.5 the two calls give 0 and 1, so there is no value; for 7 both give 7. A stored 0
    // gives 0 twice and is therefore still told apart from a missing number.
    if (value.toInt(0) != value.toInt(1))
        return std::nullopt;
    return value.toInt();
}

std::optional<qint64> HsProtocol::wholeInt64(const QJsonValue& value)
{
    if (value.toInteger(0) != value.toInteger(1))
        return std::nullopt;
    return value.toInteger();
}

QString HsProtocol::blockCommand(qint64 unblockTime)
{
    return blockPrefix + QString::number(unblockTime);
}

QString HsProtocol::switchModeCommand(int mode)
{
    return switchModePrefix + QString::number(mode);
}

QString HsProtocol::blockListCommand(const QJsonObject& blockList)
{
    // The list goes out in the Indented form, which the text overloads of hasSites() and
    // blockListMessage() expect.
    return blockListPrefix + indented(blockList);
}

QString HsProtocol::intervalsCommand(const QJsonArray& intervals)
{
    return intervalsPrefix + QString::fromUtf8(QJsonDocument(intervals).toJson(QJsonDocument::Compact));
}

QString HsProtocol::extensionCountMessage(int count)
{
    return extensionCountPrefix + QString::number(count);
}

QString HsProtocol::extensionBrowsersMessage(const QMap<QString, int>& browsers)
{
    QJsonObject object;
    for (auto it = browsers.begin(); it != browsers.end(); ++it)
        object.insert(it.key(), it.value());
    return extensionBrowsersPrefix + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QMap<QString, int> HsProtocol::readExtensionBrowsers(QStringView payload)
{
    QMap<QString, int> browsers;
    const QJsonObject object = toObject(payload);
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Entries without a whole number above 0 are dropped: of the counts 2, 0 and 1.5 only the
        // 2 is kept. A payload that is no JSON object gives an empty map.
        const std::optional<int> count = wholeInt(it.value());
        if (count && *count > 0)
            browsers.insert(it.key(), *count);
    }
    return browsers;
}

QString HsProtocol::unblockTimeMessage(qint64 unblockTime)
{
    return indented(QJsonObject { { unblockTimeKey, unblockTime } });
}

QString HsProtocol::appModeMessage(int appMode)
{
    return indented(QJsonObject { { appModeKey, appMode } });
}

QString HsProtocol::blockListMessage(const QJsonObject& blockList)
{
    return blockListMessage(indented(blockList));
}

QString HsProtocol::blockListMessage(QStringView indentedBlockList)
{
    // The result has the layout of the Indented form for an object with this single key, without
    // parsing the list again. The text passed in must be a complete JSON value, because it is
    // placed behind the key as it stands.
    const QByteArray head = "{\n    \"" + QByteArray(blockListKey.latin1()) + "\": ";
    const QByteArray tail = "\n}\n";
    // The memory starts out unset, and the three writes below fill exactly this length.
    QByteArray message(head.size() + nestedUtf8Size(indentedBlockList) + tail.size(), Qt::Uninitialized);
    char* out = std::copy(head.begin(), head.end(), message.data());
    out = writeNestedUtf8(out, indentedBlockList);
    std::copy(tail.begin(), tail.end(), out);
    return QString::fromUtf8(message);
}

QString HsProtocol::blockStateText(qint64 unblockTime, const QJsonObject& blockList)
{
    // With a time of 0 or below the other overload returns an empty text, so the list is not even
    // serialised.
    return blockStateText(unblockTime, unblockTime > 0 ? indented(blockList) : QString());
}

QString HsProtocol::blockStateText(qint64 unblockTime, const QString& indentedBlockList)
{
    return unblockTime > 0 ? indentedBlockList : QString();
}

QByteArray HsProtocol::fullStateJson(const State& state)
{
    return fullStateJson(state.appMode, state.unblockTime, indented(state.blockList),
        QString::fromUtf8(indentedJson(state.intervalList)));
}

// Joins the state object from two texts serialised beforehand. Each must be complete JSON in the
// Indented form, since only its final line break and its indentation are adapted here.
QByteArray HsProtocol::fullStateJson(
    int appMode, qint64 unblockTime, QStringView blockListJson, QStringView intervalListJson)
{
    // The keys in sorted order, each value one level in.
    const QByteArray head = "{\n    \"" + QByteArray(appModeKey.latin1()) + "\": " + QByteArray::number(appMode)
        + ",\n    \"" + blockListKey.latin1() + "\": ";
    const QByteArray middle = ",\n    \"" + QByteArray(intervalListKey.latin1()) + "\": ";
    const QByteArray tail
        = ",\n    \"" + QByteArray(unblockTimeKey.latin1()) + "\": " + QByteArray::number(unblockTime) + "\n}\n";
    QByteArray state(
        head.size() + nestedUtf8Size(blockListJson) + middle.size() + nestedUtf8Size(intervalListJson) + tail.size(),
        Qt::Uninitialized);
    char* out = std::copy(head.begin(), head.end(), state.data());
    out = writeNestedUtf8(out, blockListJson);
    out = std::copy(middle.begin(), middle.end(), out);
    out = writeNestedUtf8(out, intervalListJson);
    std::copy(tail.begin(), tail.end(), out);
    return state;
}

QString HsProtocol::fullStateText(const State& state)
{
    return QString::fromUtf8(fullStateJson(state));
}

HsProtocol::StateReading HsProtocol::readState(const QByteArray& utf8)
{
    StateReading reading;
    // Bytes that are no JSON object leave isObject false and give an empty object. None of the
    // lookups below then finds its key, and the fields keep their initial values.
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    reading.isObject = document.isObject();
    const QJsonObject state = document.object();

    // A missing key leaves its field and wellTyped alone. A key with a value of the wrong type
    // clears wellTyped, and the field gets 0 or an empty array or object.
    const auto appMode = state.constFind(appModeKey);
    if (appMode != state.constEnd()) {
        const std::optional<int> mode = wholeInt(*appMode);
        // The &= can only turn the flag off, so a later good value does not hide an earlier bad
        // one.
        reading.wellTyped &= mode.has_value();
        reading.appMode = mode.value_or(0);
    }
    const auto unblockTime = state.constFind(unblockTimeKey);
    if (unblockTime != state.constEnd()) {
        const std::optional<qint64> time = wholeInt64(*unblockTime);
        reading.wellTyped &= time.has_value();
        reading.unblockTime = time.value_or(0);
    }
    const auto intervalList = state.constFind(intervalListKey);
    if (intervalList != state.constEnd()) {
        reading.wellTyped &= intervalList->isArray();
        // Anything but an array becomes an empty one, so the loop has nothing to check and the
        // isArray() above decides alone.
        reading.intervalList = intervalList->toArray();
        for (const QJsonValue& interval : std::as_const(*reading.intervalList))
            reading.wellTyped &= isWellTypedInterval(interval);
    }
    const auto blockList = state.constFind(blockListKey);
    if (blockList != state.constEnd()) {
        reading.wellTyped &= blockList->isObject();
        reading.blockList = blockList->toObject();
    }
    return reading;
}

HsProtocol::StateReading HsProtocol::readState(QStringView text)
{
    return readState(text.toUtf8());
}

bool HsProtocol::isWellTypedInterval(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    // Only a missing key reads as undefined and is accepted. A JSON null is there but is no whole
    // number, so it fails, as does a number written as a string: 3600 passes, "3600" does not.
    const auto wholeOrMissing = [&object](QLatin1String key) {
        const QJsonValue number = object.value(key);
        return number.isUndefined() || wholeInt(number).has_value();
    };
    const QJsonValue days = object.value(intervalDaysKey);
    return wholeOrMissing(intervalStartKey) && wholeOrMissing(intervalEndKey)
        && (days.isUndefined() || days.isString());
}

bool HsProtocol::hasSites(const QJsonObject& blockList)
{
    const QJsonValue sites = blockList.value(sitesKey);
    // A missing key, a value of another type and an empty array all count as no sites.
    return sites.isArray() && !sites.toArray().isEmpty();
}

bool HsProtocol::hasSites(QStringView indentedBlockList)
{
    // In the Indented form only the object's own keys start a line four spaces in (strings hold
    // no line breaks), and an empty array closes on the line after the one that opens it.
    static const QString opening = QStringLiteral("\n    \"%1\": [\n").arg(sitesKey);
    const qsizetype at = indentedBlockList.indexOf(opening);
    // After the opening comes either the first element, eight spaces in, or the closing bracket,
    // four spaces in. Only the second means an empty list.
    return at >= 0 && !indentedBlockList.mid(at + opening.size()).startsWith(u"    ]");
}

bool HsProtocol::splitCommand(const QString& message, const QString& prefix, QStringView* payload)
{
    // The hyphen at the end of a prefix keeps similar commands apart: "blockEnd-5" does not start
    // with "block-".
    if (!message.startsWith(prefix))
        return false;
    // The payload is a view into `message`, not a copy, and is valid only while that string lives
    // unchanged. If the prefix does not match, `payload` is not touched.
    if (payload)
        *payload = QStringView(message).mid(prefix.size());
    return true;
}

qint64 HsProtocol::toNumber64(QStringView text)
{
    bool ok = false;
    // Empty text, other characters or a number out of range give 0, which the caller cannot tell
    // from a written "0".
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

int HsProtocol::toNumber(QStringView text)
{
    bool ok = false;
    // The range is that of int: "3000000000" gives 0 here, while toNumber64() reads it in full.
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QJsonObject HsProtocol::toObject(QStringView json)
{
    // Text that cannot be parsed, or that holds an array at the top, gives an empty object and no
    // error.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonArray HsProtocol::toArray(QStringView json)
{
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

QString HsProtocol::indented(const QJsonObject& object)
{
    return QString::fromUtf8(indentedJson(object));
}

QByteArray HsProtocol::indentedJson(const QJsonObject& object)
{
    // The Indented form ends with a line break, which withoutFinalBreak() takes off when the text
    // is nested into another.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray HsProtocol::indentedJson(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QString HsProtocol::attemptsTodayMessage(const QString& host, int count)
{
    // Going through a JSON object escapes any quotes or backslashes in the host.
    const QJsonObject object { { QStringLiteral("host"), host }, { QStringLiteral("count"), count } };
    return attemptsTodayPrefix + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString HsProtocol::blockEndMessage(qint64 unblockTime)
{
    return blockEndPrefix + QString::number(unblockTime);
}

QString HsProtocol::historySettingsCommand(int keptDays, bool recordAttempts)
{
    // readHistorySettings() looks up these same two names, so both places have to change together.
    const QJsonObject object { { QStringLiteral("keptDays"), keptDays },
        { QStringLiteral("recordAttempts"), recordAttempts } };
    return historySettingsPrefix + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HsProtocol::HistorySettings HsProtocol::readHistorySettings(QStringView payload)
{
    const QJsonObject object = toObject(payload);
    HistorySettings settings;
    // A missing, fractional or non-numeric entry leaves keptDays without a value, so it is not
    // mistaken for 0 days.
    settings.keptDays = wholeInt(object.value(QLatin1String("keptDays")));
    const QJsonValue record = object.value(QLatin1String("recordAttempts"));
    // Only a real boolean is taken over; a 1 or the string "true" leaves the field as it was
    // initialised.
    if (record.isBool())
        settings.recordAttempts = record.toBool();
    return settings;
}
