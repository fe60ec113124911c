// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsindentedjson.h"

#include "hsjsonmeasure.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

namespace {

constexpr int indentUnits = 4;

// Units that stand in a string as they are, in Qt's writer as here: printable ASCII, DEL
// included, but for the quote and the backslash.
constexpr bool isPlain(char16_t unit)
{
    return unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\';
}

using Lanes = quint16 __attribute__((vector_size(16)));
constexpr qsizetype laneCount = sizeof(Lanes) / sizeof(quint16);

// The first lane in which a comparison holds, or laneCount when it holds in none.
template <typename Mask> qsizetype firstLane(Mask mask)
{
    quint64 halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    constexpr qsizetype half = laneCount / 2;
    if (halves[0])
        return qCountTrailingZeroBits(halves[0]) / 16;
    if (halves[1])
        return half + qCountTrailingZeroBits(halves[1]) / 16;
    return laneCount;
}

constexpr bool isSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\n' || unit == u'\r' || unit == u'\t';
}

constexpr bool isDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

int hexValue(char16_t unit)
{
    if (isDigit(unit))
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// Reads a JSON text and writes its Indented form as it goes. Every method returns false where
// the text leaves what it takes as it stands; the caller then hands the text to Qt's parser.
class Transcoder {
public:
    Transcoder(QStringView json, int maxDepth, qint64 maxBytes, QString buffer)
        : m_in(json.utf16())
        , m_end(json.utf16() + json.size())
        , m_maxDepth(maxDepth)
        , m_maxBytes(maxBytes)
        , m_out(std::move(buffer))
    { }

    bool run()
    {
        // An Indented text comes out as long as it came in; a Compact one grows on the way.
        grow(qsizetype(qMin<qint64>(m_end - m_in + 16, m_maxBytes + 1)));
        skipSpace();
        if (peek() != u'{' || !object(0))
            return false;
        skipSpace();
        if (m_in != m_end || !reserve(1))
            return false;
        newLine();
        return utf8Bytes() <= m_maxBytes;
    }

    HsIndentedJson::Text take()
    {
        HsIndentedJson::Text text;
        text.utf8Bytes = utf8Bytes();
        text.lineBreaks = m_lineBreaks;
        m_out.resize(written());
        text.text = std::move(m_out);
        return text;
    }

private:
    char16_t peek() const { return m_in < m_end ? *m_in : u'\0'; }

    void skipSpace()
    {
        while (m_in < m_end && isSpace(*m_in)) {
            ++m_in;
            // Indents eight spaces a step.
            Lanes units;
            while (m_end - m_in >= laneCount
                && (std::memcpy(&units, m_in, sizeof units), firstLane(units != u' ') == laneCount))
                m_in += laneCount;
        }
    }

    qsizetype written() const { return m_at - m_begin; }
    qint64 utf8Bytes() const { return written() + m_extraUtf8; }

    void grow(qsizetype units)
    {
        const qsizetype offset = written();
        m_out.resize(std::max(units, offset));
        m_begin = reinterpret_cast<char16_t*>(m_out.data());
        m_at = m_begin + offset;
        m_limit = m_begin + m_out.size();
    }

    // Room for `units` more; false when the text would pass the limit.
    bool reserve(qsizetype units)
    {
        if (m_limit - m_at >= units)
            return true;
        const qint64 needed = written() + units;
        if (needed + m_extraUtf8 > m_maxBytes)
            return false;
        grow(qsizetype(std::min<qint64>(std::max<qint64>(needed, 2 * written()), m_maxBytes + 1)));
        return true;
    }

    void put(char16_t unit) { *m_at++ = unit; }
    void newLine()
    {
        put(u'\n');
        ++m_lineBreaks;
    }
    void indent(int level) { m_at = std::fill_n(m_at, indentUnits * level, u' '); }

    bool value(int level)
    {
        switch (peek()) {
        case u'{':
            return object(level);
        case u'[':
            return array(level);
        case u'"':
            return string();
        case u't':
            return literal(u"true");
        case u'f':
            return literal(u"false");
        case u'n':
            return literal(u"null");
        default:
            return number();
        }
    }

    // Each member on a line of its own one level in, keys in sorted order.
    bool object(int level)
    {
        if (level + 1 > m_maxDepth || !reserve(2))
            return false;
        ++m_in;
        put(u'{');
        newLine();
        skipSpace();
        qsizetype previousKey = -1;
        qsizetype previousKeyLength = 0;
        if (peek() != u'}') {
            for (;;) {
                if (peek() != u'"' || !reserve(indentUnits * (level + 1)))
                    return false;
                indent(level + 1);
                const qsizetype key = written() + 1;
                if (!string())
                    return false;
                const qsizetype keyLength = written() - 1 - key;
                // A key Qt's writer would escape compares otherwise than its text; repeated or
                // unsorted keys are Qt's to sort out.
                const QStringView keyText(m_begin + key, keyLength);
                if (keyText.contains(u'\\')
                    || (previousKey >= 0 && !(QStringView(m_begin + previousKey, previousKeyLength) < keyText)))
                    return false;
                previousKey = key;
                previousKeyLength = keyLength;
                skipSpace();
                if (peek() != u':' || !reserve(2))
                    return false;
                ++m_in;
                put(u':');
                put(u' ');
                skipSpace();
                if (!value(level + 1))
                    return false;
                skipSpace();
                if (peek() != u',')
                    break;
                ++m_in;
                if (!reserve(2))
                    return false;
                put(u',');
                newLine();
                skipSpace();
            }
            if (!reserve(1))
                return false;
            newLine();
        }
        if (peek() != u'}' || !reserve(indentUnits * level + 1))
            return false;
        ++m_in;
        indent(level);
        put(u'}');
        return true;
    }

    bool array(int level)
    {
        if (level + 1 > m_maxDepth || !reserve(2))
            return false;
        ++m_in;
        put(u'[');
        newLine();
        skipSpace();
        if (peek() != u']') {
            for (;;) {
                if (!reserve(indentUnits * (level + 1)))
                    return false;
                indent(level + 1);
                if (!value(level + 1))
                    return false;
                skipSpace();
                if (peek() != u',')
                    break;
                ++m_in;
                if (!reserve(2))
                    return false;
                put(u',');
                newLine();
                skipSpace();
            }
            if (!reserve(1))
                return false;
            newLine();
        }
        if (peek() != u']' || !reserve(indentUnits * level + 1))
            return false;
        ++m_in;
        indent(level);
        put(u']');
        return true;
    }

    bool string()
    {
        ++m_in;
        if (!reserve(1))
            return false;
        put(u'"');
        for (;;) {
            if (!copyPlainRun() || m_in == m_end || !reserve(2))
                return false;
            const char16_t unit = *m_in;
            if (unit == u'"') {
                ++m_in;
                put(u'"');
                return true;
            }
            if (unit == u'\\') {
                if (!escape())
                    return false;
            } else if (QChar::isHighSurrogate(unit)) {
                if (m_end - m_in < 2 || !QChar::isLowSurrogate(m_in[1]))
                    return false; // Qt's parser takes its UTF-8 form, where it cannot stand
                put(unit);
                put(m_in[1]);
                m_extraUtf8 += 2;
                m_in += 2;
            } else if (QChar::isLowSurrogate(unit)) {
                return false;
            } else {
                ++m_in;
                if (!putUnit(unit))
                    return false;
            }
        }
    }

    // Copies the plain units up to the next other one, eight a step: each step's units are stored
    // before they are looked at, and what follows the run is written over afterwards.
    bool copyPlainRun()
    {
        while (m_end - m_in >= laneCount) {
            if (!reserve(laneCount))
                return false;
            Lanes units;
            std::memcpy(&units, m_in, sizeof units);
            std::memcpy(m_at, &units, sizeof units);
            const qsizetype plain = firstLane((units < 0x20) | (units >= 0x80) | (units == u'"') | (units == u'\\'));
            if (plain < laneCount) {
                m_in += plain;
                m_at += plain;
                return true;
            }
            m_in += laneCount;
            m_at += laneCount;
        }
        while (m_in < m_end && isPlain(*m_in)) {
            if (!reserve(1))
                return false;
            put(*m_in++);
        }
        return true;
    }

    // A unit of the string's value, as Qt's writer writes it.
    bool putUnit(char16_t unit)
    {
        if (!reserve(6))
            return false;
        static constexpr char16_t hex[] = u"0123456789abcdef";
        switch (unit) {
        case u'"':
        case u'\\':
            put(u'\\');
            put(unit);
            return true;
        case u'\b':
            put(u'\\');
            put(u'b');
            return true;
        case u'\f':
            put(u'\\');
            put(u'f');
            return true;
        case u'\n':
            put(u'\\');
            put(u'n');
            return true;
        case u'\r':
            put(u'\\');
            put(u'r');
            return true;
        case u'\t':
            put(u'\\');
            put(u't');
            return true;
        default:
            break;
        }
        if (unit < 0x20) {
            for (const char16_t c : { u'\\', u'u', u'0', u'0', hex[unit >> 4], hex[unit & 0xf] })
                put(c);
            return true;
        }
        put(unit);
        if (unit >= 0x80)
            m_extraUtf8 += unit < 0x800 ? 1 : 2;
        return true;
    }

    bool escape()
    {
        if (m_end - m_in < 2)
            return false;
        const char16_t kind = m_in[1];
        m_in += 2;
        switch (kind) {
        case u'"':
        case u'\\':
        case u'/':
            return putUnit(kind);
        case u'b':
            return putUnit(u'\b');
        case u'f':
            return putUnit(u'\f');
        case u'n':
            return putUnit(u'\n');
        case u'r':
            return putUnit(u'\r');
        case u't':
            return putUnit(u'\t');
        case u'u':
            break;
        default:
            return false; // Qt takes any other escape for the character itself
        }
        if (m_end - m_in < 4)
            return false;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_in[i]);
            if (digit < 0)
                return false;
            unit = unit * 16 + digit;
        }
        m_in += 4;
        // Whether an escaped surrogate pairs up depends on what follows it.
        if (QChar::isSurrogate(char32_t(unit)))
            return false;
        return putUnit(char16_t(unit));
    }

    bool literal(QStringView word)
    {
        if (QStringView(m_in, m_end).left(word.size()) != word || !reserve(word.size()))
            return false;
        m_in += word.size();
        m_at = std::copy(word.utf16(), word.utf16() + word.size(), m_at);
        return true;
    }

    // Whole numbers within 64 bits, which Qt keeps as integers and writes back in this form; any
    // other number it keeps as a double, written in a form of its own.
    bool number()
    {
        const bool negative = peek() == u'-';
        if (negative)
            ++m_in;
        const char16_t* digits = m_in;
        if (peek() == u'0') {
            ++m_in;
        } else {
            while (isDigit(peek()))
                ++m_in;
        }
        const qsizetype length = m_in - digits;
        const char16_t next = peek();
        if (length == 0 || length > 19 || isDigit(next) || next == u'.' || next == u'e' || next == u'E')
            return false;
        quint64 magnitude = 0;
        for (const char16_t* digit = digits; digit < m_in; ++digit)
            magnitude = magnitude * 10 + quint64(*digit - u'0');
        const quint64 largest = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        if (magnitude > largest || !reserve(length + 1))
            return false;
        if (magnitude == 0) {
            put(u'0'); // "-0" too
            return true;
        }
        if (negative)
            put(u'-');
        m_at = std::copy(digits, m_in, m_at);
        return true;
    }

    const char16_t* m_in;
    const char16_t* const m_end;
    const int m_maxDepth;
    const qint64 m_maxBytes;
    QString m_out;
    char16_t* m_begin = nullptr;
    char16_t* m_at = nullptr;
    char16_t* m_limit = nullptr;
    // The UTF-8 form's bytes beyond one per unit.
    qint64 m_extraUtf8 = 0;
    qint64 m_lineBreaks = 0;
};

} // namespace

HsIndentedJson::Text HsIndentedJson::ofObject(QStringView json, int maxDepth, qint64 maxBytes, QString buffer)
{
    Transcoder transcoder(json, maxDepth, maxBytes, std::move(buffer));
    if (transcoder.run())
        return transcoder.take();

    // Measured before its text is built: nested deeply, that text would be thousands of times the
    // size of the input.
    Text text;
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    const HsJsonMeasure::Shape shape = HsJsonMeasure::measure(object, 0, maxDepth);
    if (shape.depth > maxDepth) {
        text.outcome = Outcome::TooDeep;
        return text;
    }
    // The measure leaves out the final line break.
    if (shape.indentedBytes + 1 > maxBytes) {
        text.outcome = Outcome::TooLarge;
        text.utf8Bytes = shape.indentedBytes + 1;
        return text;
    }
    const QByteArray utf8 = QJsonDocument(object).toJson(QJsonDocument::Indented);
    text.text = QString::fromUtf8(utf8);
    text.utf8Bytes = utf8.size();
    text.lineBreaks = utf8.count('\n');
    return text;
}
