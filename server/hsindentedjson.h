// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The Indented text of the JSON object a text holds, byte for byte as QJsonDocument writes it
// (four spaces a level, keys in sorted order, its escapes), read and written in one pass over the
// UTF-16 text without building a document: a long site list costs a copy, not a tree. What the
// pass does not take as it stands (numbers that are not whole, escaped surrogates, keys out of
// order or repeated, nesting deeper than allowed, odd escapes, a text that is not one object, a
// text too large) goes to Qt's parser instead, so that every text gives what
// QJsonDocument::fromJson makes of it: an empty object for anything unparsable or not an object.
class HsIndentedJson {
public:
    HsIndentedJson() = delete;

    enum class Outcome {
        Written,
        TooDeep, // more arrays and objects inside one another than allowed
        TooLarge, // more UTF-8 bytes than allowed
    };
    struct Text {
        Outcome outcome = Outcome::Written;
        // With its final line break; empty unless written.
        QString text;
        // The size of the text's UTF-8 form; for a text too large, more than the limit.
        qint64 utf8Bytes = 0;
        qint64 lineBreaks = 0;
    };

    // `maxDepth` counts the object itself; `maxBytes` bounds the UTF-8 form, final line break
    // included. The text is written into `buffer` when it has room: a caller that sends long
    // texts often keeps one, rather than have the system hand out fresh memory each time.
    static Text ofObject(QStringView json, int maxDepth, qint64 maxBytes, QString buffer = QString());
};
