// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The site-list file reader and writer that the GUI's Import and Export and hushwellctl share.
#include "hssitelistfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// "line:problem" for each skipped line, the way the table writes them.
QStringList describe(const QList<HsSiteListFile::Skipped>& skipped)
{
    QStringList described;
    for (const HsSiteListFile::Skipped& line : skipped) {
        const char* problem = line.problem == HsSiteListFile::Problem::NotAnAddress ? "address"
            : line.problem == HsSiteListFile::Problem::SeveralAddresses             ? "several"
                                                                                    : "noname";
        described.append(QStringLiteral("%1:%2").arg(line.line).arg(QLatin1String(problem)));
    }
    return described;
}
} // namespace

class TestSiteListFile : public QObject {
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<QStringList>("skipped");

        QTest::newRow("one host a line") << "example.com\nnews.example.org\n"
                                         << QStringList() << QStringList { "example.com", "news.example.org" }
                                         << QStringList();
        QTest::newRow("blank lines and comments")
            << "# my list\n\n   \nexample.com\n  # indented comment\n#example.org\n"
            << QStringList() << QStringList { "example.com" } << QStringList();
        QTest::newRow("URL: host and path without scheme, query, fragment, trailing slash")
            << "https://www.example.com/some/page/?q=1#top\nhttp://video.example.org/\nftp://files.example.net"
            << QStringList() << QStringList { "www.example.com/some/page", "video.example.org", "files.example.net" }
            << QStringList();
        QTest::newRow("URL with user and port") << "http://user:secret@example.com:8080/feed" << QStringList()
                                                << QStringList { "example.com/feed" } << QStringList();
        QTest::newRow("fragment right after the host") << "example.com#top\nexample.org?x=1" << QStringList()
                                                       << QStringList { "example.com", "example.org" } << QStringList();
        QTest::newRow("hosts-file lines")
            << "0.0.0.0 ads.example.com\n127.0.0.1\ta.example.net   b.example.net # trackers\n:: c.example.net"
            << QStringList() << QStringList { "ads.example.com", "a.example.net", "b.example.net", "c.example.net" }
            << QStringList();
        QTest::newRow("localhost and its kin")
            << "127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n255.255.255.255 broadcasthost\n"
               "127.0.0.1 localhost.localdomain\nfe80::1%lo0 localhost\nff02::2 ip6-allrouters\n0.0.0.0 0.0.0.0\n"
               "127.0.1.1 my.localhost"
            << QStringList() << QStringList() << QStringList();
        QTest::newRow("repeats, as typed and as URLs")
            << "a.example.com\na.example.com\nhttps://a.example.com/\n0.0.0.0 a.example.com" << QStringList()
            << QStringList { "a.example.com" } << QStringList();
        QTest::newRow("entries already in the list")
            << "example.com\nother.example.com\n"
            << QStringList { "example.com", "x.example.org" } << QStringList { "other.example.com" } << QStringList();
        QTest::newRow("repeats are exact texts") << "Example.com\nexample.com" << QStringList()
                                                 << QStringList { "Example.com", "example.com" } << QStringList();
        QTest::newRow("invalid lines with their numbers; the valid ones taken")
            << "good.example.com\nab\nexample.com other.example.com\n0.0.0.0\n"
               "0.0.0.0 bad_name.example.com ok.example.com\nmy_site.com\n\nlast.example.org"
            << QStringList() << QStringList { "good.example.com", "ok.example.com", "last.example.org" }
            << QStringList { "2:address", "3:several", "4:noname", "5:address", "6:address" };
        QTest::newRow("other schemes give their host") << "chrome://settings\nfile:///etc/hosts" << QStringList()
                                                       << QStringList() << QStringList { "1:address", "2:address" };
        QTest::newRow("non-Latin names as typed")
            << "пример.рф\nhttps://сайт.пример.рф/путь/\n0.0.0.0 ещё.пример.рф" << QStringList()
            << QStringList { "пример.рф", "сайт.пример.рф/путь", "ещё.пример.рф" } << QStringList();
        QTest::newRow("Windows line ends and a byte-order mark")
            << QStringLiteral("\uFEFFexample.com\r\nnews.example.org\r\n\r\n") << QStringList()
            << QStringList { "example.com", "news.example.org" } << QStringList();
        QTest::newRow("nothing") << "" << QStringList() << QStringList() << QStringList();
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, sites);
        QFETCH(QStringList, skipped);
        const HsSiteListFile::Reading reading = HsSiteListFile::read(text, existing);
        QCOMPARE(reading.sites, sites);
        QCOMPARE(describe(reading.skipped), skipped);
    }

    void skippedLinesKeepTheirText()
    {
        const HsSiteListFile::Reading reading = HsSiteListFile::read(u"ok.example.com\n   ab # short  \n");
        QCOMPARE(reading.skipped.size(), 1);
        QCOMPARE(reading.skipped.first().text, QStringLiteral("ab # short"));
        QCOMPARE(HsSiteListFile::skippedText(reading.skipped.first()),
            QStringLiteral("Line 2: ab # short (not a site address)"));
        QCOMPARE(HsSiteListFile::summary(1, 1), QStringLiteral("1 sites added, 1 lines skipped"));
    }

    void exportReadsBack()
    {
        const QStringList sites { "example.com", "сайт.пример.рф/путь", "news.example.org/a b" };
        const QByteArray written = HsSiteListFile::write(sites);
        QCOMPARE(written, QStringLiteral("example.com\nсайт.пример.рф/путь\nnews.example.org/a b\n").toUtf8());
        QCOMPARE(HsSiteListFile::read(QString::fromUtf8(written)).sites, sites.mid(0, 2));

        // An entry with a line break (a rules file edited by hand) stays one line.
        QCOMPARE(HsSiteListFile::write({ "a.example.com/x\ny", "b.example.com" }),
            QByteArray("a.example.com/x%0Ay\nb.example.com\n"));
    }

    void files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("sites.txt"));
        QString error;
        QVERIFY(HsSiteListFile::writeFile(path, { "example.com", "пример.рф" }, &error));
        HsSiteListFile::Reading reading;
        QVERIFY(HsSiteListFile::readFile(path, { "example.com" }, &reading, &error));
        QCOMPARE(reading.sites, QStringList { "пример.рф" });

        QVERIFY(!HsSiteListFile::readFile(dir.filePath(QStringLiteral("missing.txt")), {}, &reading, &error));
        QVERIFY2(error.contains(QLatin1String("missing.txt")), qPrintable(error));
        QVERIFY(!HsSiteListFile::readFile(dir.path(), {}, &reading, &error));
        QVERIFY2(error.endsWith(QLatin1String("is a folder")), qPrintable(error));
        // No size to ask for: the reader stops past the limit.
        QVERIFY(!HsSiteListFile::readFile(QStringLiteral("/dev/zero"), {}, &reading, &error));
        QVERIFY2(error.endsWith(QLatin1String("is larger than 64 MB")), qPrintable(error));

        // A file that cannot be written is left as it was.
        QVERIFY(!HsSiteListFile::writeFile(dir.filePath(QStringLiteral("no/such/folder/sites.txt")), {}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestSiteListFile)
#include "tst_sitelistfile.moc"
