// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// Stateless helpers for the scenes (through the one instance, "utils") and for C++ callers.
class HsUtils : public QObject {
    Q_OBJECT

public:
    static HsUtils* instance();

    // "qrc:/icons/<name>.svg", or "<name>_dark.svg" for the night theme.
    Q_INVOKABLE static QString iconPath(const QString& iconName, bool dark);
    // Day strings as character sets: the characters of `first` that occur (do not occur) in
    // `second`, in `first`'s order. An empty `second` leaves `first` as it is.
    Q_INVOKABLE static QString charSetIntersect(const QString& first, const QString& second);
    Q_INVOKABLE static QString charSetSubtract(const QString& first, const QString& second);
    Q_INVOKABLE static QString currentTimeToHM();
    Q_INVOKABLE static QString minutesToHM(int inMinutes);
    Q_INVOKABLE static QString secsToHMS(int secs);
    // 64-bit: block end times may lie after 2038.
    Q_INVOKABLE static QString secsSinceEpochToHM(qlonglong sec);
    // Two-letter weekday name in the default locale, 1 = Monday ... 7 = Sunday.
    Q_INVOKABLE static QString dayName(int numOfTheDay);
    Q_INVOKABLE static qlonglong secsSinceStartOfDay();
    // Today's weekday, 1 = Monday ... 7 = Sunday, as the schedule's day strings count.
    Q_INVOKABLE static int dayOfWeek();
    Q_INVOKABLE static qlonglong secsSinceEpochUTC();
    Q_INVOKABLE static bool openUrlInDesktopBrowser(const QString& url);
    Q_INVOKABLE static QByteArray toAce(const QString& url);
    Q_INVOKABLE static QString fromAce(const QByteArray& ba);
    // The rule for entries of the site list: an optional http/https/ftp scheme, a host name of
    // at least two labels whose last two have two characters or more, and an optional path.
    Q_INVOKABLE static bool isValidSiteAddress(const QString& address);

private:
    HsUtils() = default;
};
