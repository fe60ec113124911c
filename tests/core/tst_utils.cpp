// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakeclock.h"
#include "hsutils.h"

#include <QLocale>
#include <QTest>
#include <ctime>

// Checks the helper functions for texts, days, times and site addresses, mostly from tables of
// input and expected result. Clock readings run under a fake clock with a chosen zone, except for
// one test that uses the system clock with a changed TZ variable. Tests that alter process-wide
// state, such as the default locale or TZ, put it back before they compare, because a failed
// comparison leaves the function at once.
class TestUtils : public QObject {
    Q_OBJECT

private slots:
    void iconPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("path");
        // The dark variant adds "_dark" before the ending; a folder in the name becomes part of
        // the path.
        QTest::newRow("dark") << "Icon_Close" << true << "qrc:/icons/Icon_Close_dark.svg";
        QTest::newRow("light in a folder") << "settings/Icon_Mode" << false << "qrc:/icons/settings/Icon_Mode.svg";
        // Filled in one pass: a name holding "%2" is not filled again.
        QTest::newRow("marker in the name") << "a%2" << true << "qrc:/icons/a%2_dark.svg";
    }

    void iconPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, dark);
        QFETCH(QString, path);
        QCOMPARE(HsUtils::iconPath(name, dark), path);
    }

    void minutesToHM_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00:00";
        QTest::newRow("5") << 5 << "00:05";
        QTest::newRow("59") << 59 << "00:59";
        QTest::newRow("65") << 65 << "01:05";
        QTest::newRow("600") << 600 << "10:00";
        // The end of the day must read 24:00 and not wrap to 00:00, since intervals may end there.
        QTest::newRow("1440") << 1440 << "24:00";
        QTest::newRow("6000, hours not capped") << 6000 << "100:00";
    }

    void minutesToHM()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(HsUtils::minutesToHM(minutes), text);
    }

    void secsToHMS_data()
    {
        QTest::addColumn<int>("secs");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00:00:00";
        QTest::newRow("59") << 59 << "00:00:59";
        // 3725 = 1 * 3600 + 2 * 60 + 5.
        QTest::newRow("3725") << 3725 << "01:02:05";
        QTest::newRow("90000, hours not capped") << 90000 << "25:00:00";
        QTest::newRow("360000") << 360000 << "100:00:00";
        // The sign stands once, before the whole text, and the parts are those of the absolute
        // value.
        QTest::newRow("-1") << -1 << "-00:00:01";
        QTest::newRow("-61") << -61 << "-00:01:01";
        // The absolute value, 2147483648, doesn't fit an int, so negating the argument as an int
        // would overflow. 596523 * 3600 = 2147482800 leaves 848 seconds, which is 14:08.
        QTest::newRow("smallest int") << std::numeric_limits<int>::min() << "-596523:14:08";
    }

    void secsToHMS()
    {
        QFETCH(int, secs);
        QFETCH(QString, text);
        QCOMPARE(HsUtils::secsToHMS(secs), text);
    }

    void charSets_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("intersection");
        QTest::addColumn<QString>("difference");
        // The first text is walked through and each character is looked up in the second: 1, 3, 3
        // are found and give "133", 7 and 2 remain and give "72".
        QTest::newRow("order and repeats kept") << "71233"
                                                << "13"
                                                << "133"
                                                << "72";
        // The shape in which days are handled: the digits of one row's days against those of
        // another.
        QTest::newRow("week minus odd days") << "1234567"
                                             << "135"
                                             << "135"
                                             << "2467";
        QTest::newRow("disjoint") << "12"
                                  << "34"
                                  << ""
                                  << "12";
        // The order comes from the first text, so the result is "123" although the second reads
        // "321".
        QTest::newRow("same") << "123"
                              << "321"
                              << "123"
                              << "";
        // An empty second text makes an invalid pattern: the text comes back unchanged.
        QTest::newRow("empty second") << "123"
                                      << ""
                                      << "123"
                                      << "123";
        QTest::newRow("empty first") << ""
                                     << "123"
                                     << ""
                                     << "";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << ""
                                    << "";
    }

    // Unless the second text is empty, the two results split the first between them: each of its
    // characters lands in exactly one.
    void charSets()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, intersection);
        QFETCH(QString, difference);
        QCOMPARE(HsUtils::charSetIntersect(first, second), intersection);
        QCOMPARE(HsUtils::charSetSubtract(first, second), difference);
    }

    void dayName_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        const QStringList english { "Mo", "Tu", "We", "Th", "Fr", "Sa", "Su" };
        const QStringList russian { "Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс" };
        // Days count from 1 for Monday to 7 for Sunday, while the lists start at 0, hence day - 1.
        for (int day = 1; day <= 7; ++day) {
            QTest::addRow("en_US %d", day) << "en_US" << day << english.at(day - 1);
            QTest::addRow("ru_RU %d", day) << "ru_RU" << day << russian.at(day - 1);
        }
    }

    void dayName()
    {
        QFETCH(QString, locale);
        QFETCH(int, day);
        QFETCH(QString, name);
        // A default-constructed QLocale holds the current default, which makes it the value to
        // restore.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString result = HsUtils::dayName(day);
        QLocale::setDefault(before);
        QCOMPARE(result, name);
    }

    void clockReadings()
    {
        // A Wednesday in winter time, one hour ahead of UTC. The 900 milliseconds show that
        // seconds are cut off and not rounded up: the checks expect 30, not 31.
        FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 7, 30, 900)), QTimeZone("Europe/Berlin"));
        QCOMPARE(HsUtils::currentTimeToHM(), QStringLiteral("09:07"));
        QCOMPARE(HsUtils::secsSinceStartOfDay(), 9 * 3600 + 7 * 60 + 30);
        QCOMPARE(HsUtils::dayOfWeek(), 3);
        // 08:07:30 UTC on that day.
        QCOMPARE(
            HsUtils::secsSinceEpochUTC(), QDateTime(QDate(2026, 3, 4), QTime(8, 7, 30), Qt::UTC).toSecsSinceEpoch());
        // Local time of a moment, also beyond 2038.
        QCOMPARE(HsUtils::secsSinceEpochToHM(HsUtils::secsSinceEpochUTC()), QStringLiteral("09:07"));
        // In July Berlin is two hours ahead of UTC, so 20:15 becomes 22:15. The offset must be
        // that of the given moment, not today's, and the seconds no longer fit a signed 32-bit
        // number.
        const qint64 late = QDateTime(QDate(2040, 7, 1), QTime(20, 15), Qt::UTC).toSecsSinceEpoch();
        QCOMPARE(HsUtils::secsSinceEpochToHM(late), QStringLiteral("22:15"));

        // UTC seconds do not depend on the zone.
        const qint64 utc = HsUtils::secsSinceEpochUTC();
        // Only the zone changes, the moment stays: 08:07 UTC reads 17:07 in Tokyo, nine hours
        // ahead.
        clock.setZone(QTimeZone("Asia/Tokyo"));
        QCOMPARE(HsUtils::secsSinceEpochUTC(), utc);
        QCOMPARE(HsUtils::currentTimeToHM(), QStringLiteral("17:07"));
        // Late on Wednesday in Berlin is Thursday in Tokyo.
        clock.setZone(QTimeZone("Europe/Berlin"));
        // The local time is meant in Berlin, so that zone has to be set first. 23:30 there is
        // 22:30 UTC and 07:30 of the next day in Tokyo.
        clock.setLocal(QDateTime(QDate(2026, 3, 4), QTime(23, 30)));
        QCOMPARE(HsUtils::dayOfWeek(), 3);
        clock.setZone(QTimeZone("Asia/Tokyo"));
        QCOMPARE(HsUtils::dayOfWeek(), 4);
    }

    // The system clock under a POSIX zone: "UTC+3" lies three hours west of UTC.
    void localTimesAgreeUnderPosixZone()
    {
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing. The restore below needs this difference.
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", "UTC+3");
        // Makes the C library read TZ again; it is called once more after the old value is back.
        tzset();
        const qint64 noonUtc = QDateTime(QDate(2026, 3, 4), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
        // Noon UTC is 09:00 three hours to the west. Reading the sign the other way round would
        // give 15:00.
        const QString endText = HsUtils::secsSinceEpochToHM(noonUtc);
        QString now;
        QString nowFromEpoch;
        // Read again when the minute turned between the two readings.
        for (int i = 0; i < 3 && (now.isEmpty() || now != nowFromEpoch); ++i) {
            // The two readings take different ways to the local time, one directly and one over
            // the UTC seconds, and must agree. The empty text makes the first pass certain; three
            // passes are the most.
            now = HsUtils::currentTimeToHM();
            nowFromEpoch = HsUtils::secsSinceEpochToHM(HsUtils::secsSinceEpochUTC());
        }
        if (before.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", before);
        tzset();
        QCOMPARE(endText, QStringLiteral("09:00"));
        QCOMPARE(nowFromEpoch, now);
    }

    void ace()
    {
        // Each label is converted by itself and the dot stays. The way back must restore the
        // original, and a plain ASCII name comes through unchanged.
        QCOMPARE(HsUtils::toAce(QStringLiteral("пример.рф")), QByteArray("xn--e1afmkfd.xn--p1ai"));
        QCOMPARE(HsUtils::fromAce("xn--e1afmkfd.xn--p1ai"), QStringLiteral("пример.рф"));
        QCOMPARE(HsUtils::toAce(QStringLiteral("example.com")), QByteArray("example.com"));
    }

    void siteAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");

        QTest::newRow("two labels") << "example.com" << true;
        QTest::newRow("two letters each") << "ab.cd" << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("https") << "https://example.com" << true;
        QTest::newRow("ftp") << "ftp://files.example.org" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://Example.COM" << true;
        // After the first slash anything is accepted, even a space, whereas a space in the host
        // part is refused below.
        QTest::newRow("path") << "example.com/some/page?x=1 y" << true;
        QTest::newRow("bare slash") << "example.com/" << true;
        QTest::newRow("scheme and path") << "https://www.example.com/a" << true;
        QTest::newRow("one-letter leading label") << "a.example.com" << true;
        QTest::newRow("several leading labels") << "a.b.cc.example.com" << true;
        QTest::newRow("hyphen inside") << "my-site.co-op" << true;
        QTest::newRow("digits") << "123.45" << true;
        QTest::newRow("non-Latin") << "пример.рф" << true;
        QTest::newRow("non-Latin with scheme") << "https://сайт.пример.рф/путь" << true;
        // 63 characters is the longest label DNS allows; the same name with 64 is refused below.
        QTest::newRow("63-character label") << QString(63, QLatin1Char('a')) + ".com" << true;

        QTest::newRow("empty") << "" << false;
        QTest::newRow("two letters, no dot") << "ab" << false;
        QTest::newRow("no dot") << "localhost" << false;
        QTest::newRow("one-letter last label") << "example.c" << false;
        QTest::newRow("one-letter name label") << "a.com" << false;
        QTest::newRow("one-letter name label after leading") << "www.a.com" << false;
        // A port is refused with and without a path after it.
        QTest::newRow("port") << "example.com:8080" << false;
        QTest::newRow("port with path") << "http://example.com:80/a" << false;
        QTest::newRow("underscore") << "my_site.com" << false;
        QTest::newRow("space before the path") << "exam ple.com" << false;
        // The text isn't trimmed: one space at either end makes it invalid, so a caller has to
        // strip it first.
        QTest::newRow("trailing space") << "example.com " << false;
        QTest::newRow("leading space") << " example.com" << false;
        QTest::newRow("other scheme") << "file://example.com" << false;
        QTest::newRow("scheme without slashes") << "http:example.com" << false;
        QTest::newRow("hyphen at the start") << "-ab.com" << false;
        QTest::newRow("hyphen at the end") << "ab-.com" << false;
        QTest::newRow("empty label") << "ab..com" << false;
        QTest::newRow("trailing dot") << "example.com." << false;
        QTest::newRow("64-character label") << QString(64, QLatin1Char('a')) + ".com" << false;
        // The label has two characters, so it doesn't fail for being too short: characters of this
        // range are refused as such.
        QTest::newRow("beyond U+FFFF") << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80.com") << false;
    }

    void siteAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(HsUtils::isValidSiteAddress(address), valid);
    }

    void siteAddressOnLongText()
    {
        // Many labels must not make the rule slow or blow up.
        QString text;
        // Builds 6000 characters that end in a dot. A pattern that backtracks over the labels
        // would try a huge number of splits before giving up.
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("ab.");
        QVERIFY(!HsUtils::isValidSiteAddress(text));
        // With "cd" the last label is complete and the text is valid, so neither the number of
        // labels nor the total length is limited.
        QVERIFY(HsUtils::isValidSiteAddress(text + QStringLiteral("cd")));
    }

    void invokableThroughTheInstance()
    {
        // Starts as false, so a call that returned no value would fail the check.
        bool valid = false;
        // The call by name works only while the method is known to the meta-object system and
        // keeps its name and its QString parameter.
        QVERIFY(QMetaObject::invokeMethod(HsUtils::instance(), "isValidSiteAddress", Q_RETURN_ARG(bool, valid),
            Q_ARG(QString, QStringLiteral("example.com"))));
        QVERIFY(valid);
        // Each call must return the same object, and that object has no QObject parent that would
        // delete it.
        QCOMPARE(HsUtils::instance(), HsUtils::instance());
        QCOMPARE(HsUtils::instance()->parent(), nullptr);
    }
};

QTEST_MAIN(TestUtils)
#include "tst_utils.moc"
