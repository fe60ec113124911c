// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsctlduration.h"

#include <QRegularExpression>

namespace {
// Both limits are inclusive: 60 and 86400 seconds pass, 59 and 86401 do not. On an error `end` is
// 0.
HsCtlDuration::Reading within(qint64 seconds, const QDateTime& now)
{
    if (seconds < HsCtlDuration::minSeconds)
        return { 0, HsCtlDuration::Error::TooShort };
    if (seconds > HsCtlDuration::maxSeconds)
        return { 0, HsCtlDuration::Error::TooLong };
    return { now.toSecsSinceEpoch() + seconds, HsCtlDuration::Error::None };
}
} // namespace

HsCtlDuration::Reading HsCtlDuration::blockEnd(const QStringList& arguments, const QDateTime& now)
{
    if (arguments.size() == 2 && arguments.first() == QLatin1String("until")) {
        static const QRegularExpression clock(QStringLiteral("\\A([01]?\\d|2[0-3]):([0-5]\\d)\\z"));
        const QRegularExpressionMatch match = clock.match(arguments.last());
        if (!match.hasMatch())
            return { 0, Error::Form };
        const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
        QDateTime end = now;
        end.setTime(time);
        // A time that is now or already past today means tomorrow: at 14:30:20, "until 14:30"
        // first gives 14:30:00 today, so a day is added.
        if (end <= now)
            end = end.addDays(1);
        return within(now.secsTo(end), now);
    }
    if (arguments.size() != 1)
        return { 0, Error::Form };

    // Hours with "h", then minutes with "m", "min" or nothing: "1h30m", "1h30", "25m", "90".
    static const QRegularExpression duration(
        QStringLiteral("\\A(?:(\\d{1,4})h)?(?:(\\d{1,6})(?:m|min)?)?\\z"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = duration.match(arguments.first());
    // Both groups are optional, so the empty string matches the pattern; without this test it
    // would count as 0 minutes and give TooShort instead of Form.
    if (!match.hasMatch() || arguments.first().isEmpty())
        return { 0, Error::Form };
    // A group that took no part reads as 0: "1h30" gives 60 + 30 = 90, "25m" gives 0 + 25. The
    // pattern's digit limits rule out overflow.
    const qint64 minutes = match.captured(1).toLongLong() * 60 + match.captured(2).toLongLong();
    return within(minutes * 60, now);
}
