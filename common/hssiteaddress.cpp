// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssiteaddress.h"

#include <QRegularExpression>

bool HsSiteAddress::isValid(const QString& address)
{
    static const QRegularExpression rule = [] {
        // A label character: a to z, a digit or anything from U+0080 to U+FFFF; inner ones may also be "-".
        const QString edge = QStringLiteral("[a-z0-9\\x{0080}-\\x{FFFF}]");
        const QString inner = QStringLiteral("[-a-z0-9\\x{0080}-\\x{FFFF}]");
        const QString longLabel = edge + inner + QStringLiteral("{0,61}") + edge; // 2 to 63
        const QString anyLabel = QStringLiteral("(?:%1|%2)").arg(edge, longLabel); // 1 to 63
        const QString pattern
            = QStringLiteral("\\A(?:(?:https?|ftp)://)?(?:%1\\.)*%2\\.%2(?:/.*)?\\z").arg(anyLabel, longLabel);
        return QRegularExpression(
            pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    }();
    return rule.match(address).hasMatch();
}
