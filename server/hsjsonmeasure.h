// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonValue>
#include <QtGlobal>

// The nesting and the Indented size of a JSON value, found by walking it: building the Indented
// text of a deeply nested value first would take thousands of times the value's own size.
class HsJsonMeasure {
public:
    HsJsonMeasure() = delete;

    struct Shape {
        // Arrays and objects inside one another, the value itself included; more than `maxDepth`
        // when the walk stopped there.
        int depth = 0;
        // The bytes of the value's Indented text when it stands `level` levels deep in a document
        // (no line break after it); not counted further once the walk stopped.
        qint64 indentedBytes = 0;
    };

    static Shape measure(const QJsonValue& value, int level, int maxDepth);

private:
    static qint64 stringBytes(const QString& text);
    static qint64 numberBytes(const QJsonValue& number);
};
