// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsutils.h"

#include "hsclock.h"
#include "hsschedule.h"
#include "hssiteaddress.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

namespace {
QString twoDigits(int value)
{
    return value >= 10 ? QString::number(value) : QStringLiteral("0") + QString::number(value);
}
} // namespace

HsUtils* HsUtils::instance()
{
    static HsUtils* utils = new HsUtils;
    return utils;
}

QString HsUtils::iconPath(const QString& iconName, bool dark)
{
    return QStringLiteral("qrc:/icons/%1%2.svg").arg(iconName, dark ? QStringLiteral("_dark") : QString());
}

QString HsUtils::charSetIntersect(const QString& first, const QString& second)
{
    return HsSchedule::charSetIntersect(first, second);
}

QString HsUtils::charSetSubtract(const QString& first, const QString& second)
{
    return HsSchedule::charSetSubtract(first, second);
}

QString HsUtils::currentTimeToHM()
{
    return HsClock::current().localTime().toString(QStringLiteral("HH:mm"));
}

QString HsUtils::minutesToHM(int inMinutes)
{
    return twoDigits(inMinutes / 60) + QLatin1Char(':') + twoDigits(inMinutes % 60);
}

QString HsUtils::secsToHMS(int secs)
{
    qint64 value = secs; // -INT_MIN does not fit in an int
    QString sign;
    if (value < 0) {
        sign = QStringLiteral("-");
        value = -value;
    }
    const qint64 hours = value / 3600;
    const qint64 minutes = value / 60 - 60 * hours;
    const qint64 seconds = value % 60;
    const QLatin1Char zero('0');
    return QStringLiteral("%1%2:%3:%4")
        .arg(sign)
        .arg(hours, 2, 10, zero)
        .arg(minutes, 2, 10, zero)
        .arg(seconds, 2, 10, zero);
}

QString HsUtils::secsSinceEpochToHM(qlonglong sec)
{
    // Moved from the clock's own local reading, so that every local time comes from one source:
    // the zone Qt names for the system can differ from the C library's (a POSIX TZ such as
    // "UTC+3" counts hours west, Qt's offset names count them east).
    const QDateTime now = HsClock::current().localDateTime();
    return now.addSecs(sec - now.toSecsSinceEpoch()).toString(QStringLiteral("HH:mm"));
}

QString HsUtils::dayName(int numOfTheDay)
{
    QString name = QLocale().dayName(numOfTheDay, QLocale::ShortFormat);
    if (name.isEmpty())
        return name;
    name.replace(0, 1, name.at(0).toUpper());
    if (name.size() > 2)
        name.chop(1);
    return name;
}

qlonglong HsUtils::secsSinceStartOfDay()
{
    return HsClock::current().localSecsOfDay();
}

int HsUtils::dayOfWeek()
{
    return HsClock::current().localDateTime().date().dayOfWeek();
}

qlonglong HsUtils::secsSinceEpochUTC()
{
    return HsClock::current().utcSecs();
}

bool HsUtils::openUrlInDesktopBrowser(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

QByteArray HsUtils::toAce(const QString& url)
{
    return QUrl::toAce(url);
}

QString HsUtils::fromAce(const QByteArray& ba)
{
    return QUrl::fromAce(ba);
}

bool HsUtils::isValidSiteAddress(const QString& address)
{
    return HsSiteAddress::isValid(address);
}
