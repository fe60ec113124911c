// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// What the server tells hushwell-guard of a site list, and the lines both sides read.
#include "hsguardprotocol.h"

#include <QJsonArray>
#include <QTest>

// Checks HsGuardProtocol from a site list entry to the host to block, then the request and answer
// lines. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once for
// each row. The block and status rows and the answers are written by the protocol's own functions
// and read back, so writer and reader have to change together. Malformed lines are spelled out by
// hand.
class TestGuardProtocol : public QObject {
    Q_OBJECT

private slots:
    // An empty expected host means that the entry gives nothing to block.
    void siteHost_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("host");
        QTest::newRow("a host") << "example.org"
                                << "example.org";
        QTest::newRow("www. is the site") << "www.example.org"
                                          << "example.org";
        QTest::newRow("www.com stays") << "www.com"
                                       << "www.com";
        QTest::newRow("an address") << "https://News.Example.ORG/"
                                    << "news.example.org";
        QTest::newRow("a port, a fragment") << "example.org:8080/#top"
                                            << "example.org";
        QTest::newRow("every subdomain") << "*.example.org"
                                         << "example.org";
        QTest::newRow("a trailing dot") << "example.org."
                                        << "example.org";
        QTest::newRow("spaces round it") << "  example.org \t"
                                         << "example.org";
        QTest::newRow("non-Latin") << "пример.рф"
                                   << "xn--e1afmkfd.xn--p1ai";
        QTest::newRow("non-Latin with www.") << "http://www.bücher.de/"
                                             << "xn--bcher-kva.de";
        // Giving example.org here would block the whole site where the entry names one part of it,
        // so the entry yields no host.
        QTest::newRow("a path: the extension's alone") << "example.org/news"
                                                       << "";
        QTest::newRow("a query") << "example.org?q=1"
                                 << "";
        QTest::newRow("a user") << "me@example.org"
                                << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("two dots") << "example..org"
                                  << "";
        QTest::newRow("a space inside") << "exa mple.org"
                                        << "";
        // The name has 250 + 4 = 254 characters, one above the 253 that DNS allows, and its first
        // label is also far beyond 63.
        QTest::newRow("too long") << QString(250, 'a') + ".org"
                                  << "";
    }
    void siteHost()
    {
        QFETCH(QString, entry);
        QFETCH(QString, host);
        QCOMPARE(HsGuardProtocol::siteHost(entry), host);
    }

    void blockedHosts()
    {
        const QJsonObject list { { "isWhite", false },
            { "sites", QJsonArray { "a.test", "www.a.test", "b.test/path", 5, "https://c.test/" } } };
        QCOMPARE(HsGuardProtocol::blockedHosts(list), QStringList({ "a.test", "c.test" }));
        // A white list cannot be said in a hosts file.
        QJsonObject white = list;
        white.insert("isWhite", true);
        QCOMPARE(HsGuardProtocol::blockedHosts(white), QStringList());
        QJsonArray many;
        for (int i = 0; i < HsGuardProtocol::maxHosts + 10; ++i)
            many.append(QStringLiteral("site%1.test").arg(i));
        // The names all differ, so only the limit can shorten the list. The object has no isWhite
        // key and is still read as a block list.
        QCOMPARE(HsGuardProtocol::blockedHosts({ { "sites", many } }).size(), HsGuardProtocol::maxHosts);
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("request");
        QTest::addColumn<bool>("query");
        QTest::newRow("block") << HsGuardProtocol::blockRequest({ "a.test" }, 1800000000).trimmed() << true << false;
        // Hosts may be left out of a request; the end alone is enough.
        QTest::newRow("end") << QByteArray("{\"end\":0}") << true << false;
        QTest::newRow("status") << HsGuardProtocol::statusRequest().trimmed() << true << true;
        QTest::newRow("garbage") << QByteArray("\x01\xff{{") << false << false;
        QTest::newRow("an array") << QByteArray("[1,2]") << false << false;
        QTest::newRow("end not a number") << QByteArray("{\"end\":\"soon\"}") << false << false;
        // A fraction is refused, not cut down to 1.
        QTest::newRow("end not whole") << QByteArray("{\"end\":1.5}") << false << false;
        QTest::newRow("hosts not a list") << QByteArray("{\"end\":5,\"hosts\":\"a.test\"}") << false << false;
        // One wrong element refuses the whole request, unlike blockedHosts, which passes over such
        // an entry.
        QTest::newRow("a host not a text") << QByteArray("{\"end\":5,\"hosts\":[\"a.test\",1]}") << false << false;
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, request);
        QFETCH(bool, query);
        const auto read = HsGuardProtocol::readRequest(line);
        QCOMPARE(read.has_value(), request);
        // A refused line has no query flag to compare, so that column counts only for accepted
        // rows.
        if (read)
            QCOMPARE(read->query, query);
    }

    // The numbers differ from each other, so two fields swapped between writer and reader would
    // show. A refusal still reads as an answer, with its error text filled in, while a line that
    // is no answer gives no value.
    void answers()
    {
        HsGuardProtocol::Answer answer;
        answer.end = 1800000000;
        answer.hosts = 3;
        answer.earlyEnd = 1799999000;
        answer.active = true;
        const auto read = HsGuardProtocol::readAnswer(HsGuardProtocol::answerLine(answer));
        QVERIFY(read);
        QCOMPARE(read->end, answer.end);
        QCOMPARE(read->hosts, 3);
        QCOMPARE(read->earlyEnd, answer.earlyEnd);
        QVERIFY(read->active);
        QVERIFY(read->error.isEmpty());
        HsGuardProtocol::Answer refused;
        refused.error = "no";
        QCOMPARE(HsGuardProtocol::readAnswer(HsGuardProtocol::answerLine(refused))->error, QString("no"));
        QVERIFY(!HsGuardProtocol::readAnswer("nonsense"));
    }
};

// The GUI-less main runs without a display. The moc include has to come after the class, whose
// full definition the generated code needs.
QTEST_GUILESS_MAIN(TestGuardProtocol)

#include "tst_guardprotocol.moc"
