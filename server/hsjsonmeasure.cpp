// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsjsonmeasure.h"

#include "hsprotocol.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 indentBytes = 4;
} // namespace

qint64 HsJsonMeasure::stringBytes(const QString& text)
{
    // The quotes, then each character as the writer escapes it, UTF-8 otherwise.
    qint64 bytes = 2;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\' || u == u'\b' || u == u'\f' || u == u'\n' || u == u'\r' || u == u'\t')
            bytes += 2;
        else if (u < 0x20)
            bytes += 6;
        else if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (c.isHighSurrogate())
            bytes += 2; // with its low surrogate: four bytes in all
        else if (c.isLowSurrogate())
            bytes += 2;
        else
            bytes += 3;
    }
    return bytes;
}

qint64 HsJsonMeasure::numberBytes(const QJsonValue& number)
{
    // Whole numbers within 64 bits are written as integers, others as the shortest double.
    if (const std::optional<qint64> whole = HsProtocol::wholeInt64(number))
        return QByteArray::number(*whole).size();
    const double value = number.toDouble();
    if (!std::isfinite(value))
        return 4; // written as null
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest).size();
}

HsJsonMeasure::Shape HsJsonMeasure::measure(const QJsonValue& value, int level, int maxDepth)
{
    Shape shape;
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        shape.indentedBytes = 4;
        return shape;
    case QJsonValue::Bool:
        shape.indentedBytes = value.toBool() ? 4 : 5;
        return shape;
    case QJsonValue::Double:
        shape.indentedBytes = numberBytes(value);
        return shape;
    case QJsonValue::String:
        shape.indentedBytes = stringBytes(value.toString());
        return shape;
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    shape.depth = 1;
    if (maxDepth < 1) {
        // Not looked into: deeper than allowed whatever it holds.
        shape.depth = 2;
        return shape;
    }
    // "[\n", each element on a line of its own one level in with ",\n" between and "\n" after
    // the last, then the closing bracket indented to this level.
    const qint64 innerIndent = indentBytes * (level + 1);
    shape.indentedBytes = 2 + indentBytes * level + 1;
    const auto add = [&](const QJsonValue& inner, qint64 keyBytes, bool last) {
        const Shape measured = measure(inner, level + 1, maxDepth - 1);
        shape.depth = std::max(shape.depth, measured.depth + 1);
        shape.indentedBytes += innerIndent + keyBytes + measured.indentedBytes + (last ? 1 : 2);
        return shape.depth <= maxDepth;
    };
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!add(array.at(i), 0, i + 1 == array.size()))
                return shape;
        }
    } else {
        const QJsonObject object = value.toObject();
        qsizetype i = 0;
        for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
            // "key": value
            if (!add(member.value(), stringBytes(member.key()) + 2, ++i == object.size()))
                return shape;
        }
    }
    return shape;
}
