// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsjsontext.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Offsets into the text of one member of an object: its key and its value.
struct Member {
    QString key;
    qsizetype keyBegin = 0;
    qsizetype valueBegin = 0;
    // One past the value's last character, so the value's length is valueEnd - valueBegin.
    qsizetype valueEnd = 0;
};

// Offsets of '{' and '}' and the members in text order. They hold only for the text that was read:
// any edit before them makes them stale.
struct Object {
    qsizetype begin = 0;
    qsizetype close = 0;
    QList<Member> members;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipSpace(const QByteArray& text, qsizetype at)
{
    while (at < text.size() && isSpace(text.at(at)))
        ++at;
    return at;
}

// `at` is on the opening quote; the result is just past the closing one. A backslash takes the
// next character with it, so an escaped quote does not end the string.
qsizetype skipString(const QByteArray& text, qsizetype at)
{
    for (++at; at < text.size(); ++at) {
        if (text.at(at) == '\\')
            ++at;
        else if (text.at(at) == '"')
            return at + 1;
    }
    return text.size();
}

// Returns the offset just past the value that starts at `at`, without checking it. Braces and
// brackets share one depth count, which is enough in well-formed text: {"a":[1]} goes 1, 2, 1, 0.
qsizetype skipValue(const QByteArray& text, qsizetype at)
{
    if (at >= text.size())
        return at;
    const char first = text.at(at);
    if (first == '"')
        return skipString(text, at);
    // A number, true, false or null has no closing mark of its own; it ends at white space, a
    // comma or the container's end.
    if (first != '{' && first != '[') {
        while (
            at < text.size() && !isSpace(text.at(at)) && text.at(at) != ',' && text.at(at) != '}' && text.at(at) != ']')
            ++at;
        return at;
    }
    int depth = 0;
    while (at < text.size()) {
        const char c = text.at(at);
        // Strings are skipped whole, so a brace or bracket inside one does not change the depth.
        if (c == '"') {
            at = skipString(text, at);
            continue;
        }
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return at + 1;
        ++at;
    }
    return at;
}

// The object whose '{' is at `begin`; the text has been read as JSON before, so it is well formed.
Object readObject(const QByteArray& text, qsizetype begin)
{
    Object object;
    object.begin = begin;
    qsizetype at = skipSpace(text, begin + 1);
    while (at < text.size() && text.at(at) == '"') {
        Member member;
        member.keyBegin = at;
        const qsizetype keyEnd = skipString(text, at);
        member.key = QJsonDocument::fromJson("[" + text.mid(at, keyEnd - at) + "]").array().at(0).toString();
        // The + 1 steps over the colon, which may have white space on both sides.
        at = skipSpace(text, skipSpace(text, keyEnd) + 1);
        member.valueBegin = at;
        member.valueEnd = skipValue(text, at);
        object.members.append(member);
        at = skipSpace(text, member.valueEnd);
        if (at < text.size() && text.at(at) == ',')
            at = skipSpace(text, at + 1);
    }
    object.close = at;
    return object;
}

// The blanks at the start of the line that holds `at`, never reaching past `at`. For `at` 0 the
// search position -1 means the text's last character, but the result is still empty, since `end`
// cannot be below 0.
QByteArray indentOfLine(const QByteArray& text, qsizetype at)
{
    const qsizetype lineStart = text.lastIndexOf('\n', at - 1) + 1;
    qsizetype end = lineStart;
    while (end < at && (text.at(end) == ' ' || text.at(end) == '\t'))
        ++end;
    return text.mid(lineStart, end - lineStart);
}

// `value` as JSON text: on one line in a text that is all on one line, otherwise indented as Qt
// writes it, each line after the first below `indent`.
QByteArray serialized(const QJsonValue& value, const QByteArray& indent, bool oneLine)
{
    const QJsonDocument::JsonFormat format = oneLine ? QJsonDocument::Compact : QJsonDocument::Indented;
    QByteArray out;
    if (value.isObject()) {
        out = QJsonDocument(value.toObject()).toJson(format);
    } else if (value.isArray()) {
        out = QJsonDocument(value.toArray()).toJson(format);
    } else {
        // A QJsonDocument holds only an object or an array, so a plain value is wrapped in an
        // array and the brackets are cut off: [true] becomes true.
        out = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
        out = out.mid(1, out.size() - 2);
    }
    // The indented form ends in a newline, which would otherwise turn into an extra line holding
    // only the indent.
    while (out.endsWith('\n'))
        out.chop(1);
    // Newlines inside JSON strings are escaped, so only the breaks between lines get the indent.
    return out.replace("\n", "\n" + indent);
}

QByteArray keyText(const QString& key)
{
    const QByteArray array = QJsonDocument(QJsonArray { key }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Of a key given twice, readers take the last; -1 when there is none.
qsizetype memberIndex(const Object& object, const QString& key)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < object.members.size(); ++i) {
        if (object.members.at(i).key == key)
            index = i;
    }
    return index;
}

// A `valueText` that is not empty goes in as it stands, in place of `value` and without new
// indentation.
void insertMember(QByteArray& text, const Object& object, const QString& key, const QJsonValue& value, bool oneLine,
    const QByteArray& valueText)
{
    const auto written = [&](const QByteArray& indent, bool line) {
        return valueText.isEmpty() ? serialized(value, indent, line) : valueText;
    };
    if (!object.members.isEmpty()) {
        const Member& last = object.members.last();
        const QByteArray indent = oneLine ? QByteArray() : indentOfLine(text, last.keyBegin);
        const QByteArray member = keyText(key) + ": " + written(indent, oneLine);
        // The insertion goes right after the last value, so the white space before '}' stays
        // there: {"a": 1} becomes {"a": 1, "b": 2}.
        text.insert(last.valueEnd, (oneLine ? ", " : ",\n" + indent) + member);
        return;
    }
    if (oneLine) {
        // Everything between the braces is replaced, so blanks in an empty object do not pile up
        // around the new member.
        text.replace(object.begin + 1, object.close - object.begin - 1, keyText(key) + ": " + written({}, true));
        return;
    }
    const QByteArray outer = indentOfLine(text, object.begin);
    const QByteArray inner = outer + "    ";
    text.replace(object.begin + 1, object.close - object.begin - 1,
        "\n" + inner + keyText(key) + ": " + written(inner, false) + "\n" + outer);
}

// Exactly one comma must go with the member unless it is the only one. A member with a successor
// is cut up to the next key; the last is cut from the end of the value before it. From {"a": 1,
// "b": 2}, this leaves {"b": 2} or {"a": 1}.
void removeMember(QByteArray& text, const Object& object, qsizetype index)
{
    const QList<Member>& members = object.members;
    if (members.size() == 1)
        text.remove(object.begin + 1, object.close - object.begin - 1);
    else if (index + 1 < members.size())
        text.remove(members.at(index).keyBegin, members.at(index + 1).keyBegin - members.at(index).keyBegin);
    else
        text.remove(members.at(index - 1).valueEnd, members.at(index).valueEnd - members.at(index - 1).valueEnd);
}

} // namespace

namespace HsJsonText {

// Follows `path` down the text and `wanted` together and makes at most one edit, where they first
// part. Differences off the path are not written, so the caller must compare the result with
// `wanted`. Empty when the text does not start with an object.
QByteArray edited(
    const QByteArray& text, const QJsonObject& wanted, const QStringList& path, const QByteArray& valueText)
{
    QByteArray out = text;
    qsizetype begin = skipSpace(out, 0);
    if (begin >= out.size() || out.at(begin) != '{')
        return {};
    // Trimmed first, so that a newline at the end of the file does not make a one-line text count
    // as indented.
    const bool oneLine = !out.trimmed().contains('\n');
    QJsonObject level = wanted;
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        const Object object = readObject(out, begin);
        const QString& key = path.at(depth);
        const QJsonValue value = level.value(key);
        const bool last = depth + 1 == path.size();
        // `valueText` stands for the last key's value only. When a parent is missing, the parent
        // is written whole from `wanted` and `valueText` is not used.
        const QByteArray given = last ? valueText : QByteArray();
        const qsizetype index = memberIndex(object, key);
        if (index < 0) {
            if (!value.isUndefined())
                insertMember(out, object, key, value, oneLine, given);
            return out;
        }
        // The key is gone from `wanted`, so its whole member goes, with whatever lies deeper on
        // the path.
        if (value.isUndefined()) {
            removeMember(out, object, index);
            return out;
        }
        const Member& member = object.members.at(index);
        // Going deeper needs an object on both sides; otherwise the value here is replaced as a
        // whole.
        if (last || !value.isObject() || out.at(member.valueBegin) != '{') {
            const QByteArray current = out.mid(member.valueBegin, member.valueEnd - member.valueBegin);
            // Values are compared parsed, so one that differs only in formatting keeps its text,
            // even when `valueText` is given.
            if (QJsonDocument::fromJson("[" + current + "]").array().at(0) != value)
                out.replace(member.valueBegin, member.valueEnd - member.valueBegin,
                    given.isEmpty() ? serialized(value, indentOfLine(out, member.keyBegin), oneLine) : given);
            return out;
        }
        // `begin` is still right for the next level, because every edit above returns at once.
        begin = member.valueBegin;
        level = value.toObject();
    }
    return out;
}

// The value's own characters, formatting included. Empty when a key is missing, a parent is not an
// object or `path` is empty.
QByteArray valueText(const QByteArray& text, const QStringList& path)
{
    qsizetype begin = skipSpace(text, 0);
    for (const QString& key : path) {
        if (begin >= text.size() || text.at(begin) != '{')
            return {};
        const Object object = readObject(text, begin);
        const qsizetype index = memberIndex(object, key);
        if (index < 0)
            return {};
        const Member& member = object.members.at(index);
        // Compares addresses, not text, so a key name that occurs twice in the path does not end
        // the walk early.
        if (&key == &path.last())
            return text.mid(member.valueBegin, member.valueEnd - member.valueBegin);
        begin = member.valueBegin;
    }
    return {};
}

} // namespace HsJsonText
