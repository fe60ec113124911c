// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The protocol.js that the build writes into both browsers' copies of the extension, run by a
// JavaScript engine: every text and word it exports is the server's own, and it exports nothing
// this test does not hold against the server's.
#include "hsprotocol.h"

#include <QJSEngine>
#include <QJSValueIterator>
#include <QJsonArray>
#include <QTest>

class TestProtocolJs : public QObject {
    Q_OBJECT

private slots:
    void agreesWithTheServer_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::newRow("chromium") << "chromium";
        QTest::newRow("firefox") << "firefox";
    }

    void agreesWithTheServer()
    {
        QFETCH(QString, browser);
        QJsonArray brands;
        for (const HsProtocol::Browser& known : HsProtocol::knownBrowsers) {
            for (const QLatin1String brand : known.brands) {
                if (!brand.isEmpty())
                    brands.append(QJsonArray { brand, known.word });
            }
        }
        const QJsonObject expected {
            { QStringLiteral("PORT"), HsProtocol::port },
            { QStringLiteral("EXTENSION_PROOF_PREFIX"), HsProtocol::extensionProofPrefix },
            { QStringLiteral("WANT_BLOCK_END"), HsProtocol::wantBlockEnd },
            { QStringLiteral("BLOCK_END_PREFIX"), HsProtocol::blockEndPrefix },
            { QStringLiteral("ATTEMPT_PREFIX"), HsProtocol::attemptPrefix },
            { QStringLiteral("ATTEMPTS_TODAY_PREFIX"), HsProtocol::attemptsTodayPrefix },
            { QStringLiteral("BROWSER_QUERY_KEY"), HsProtocol::browserQueryKey },
            { QStringLiteral("CHROMIUM_BRANDS"), brands },
        };
        // Edge before Chrome, whose brand Edge gives as well.
        QCOMPARE(brands.first(), (QJsonArray { QStringLiteral("Microsoft Edge"), QStringLiteral("edge") }));

        QJSEngine engine;
        const QJSValue module
            = engine.importModule(QStringLiteral(HUSHWELL_EXTENSION_DIR "/%1/protocol.js").arg(browser));
        QVERIFY2(!module.isError(), qPrintable(module.toString()));
        QJsonObject exported;
        for (QJSValueIterator it(module); it.hasNext();) {
            it.next();
            exported.insert(it.name(), QJsonValue::fromVariant(it.value().toVariant()));
        }
        QCOMPARE(exported, expected);
    }
};

QTEST_GUILESS_MAIN(TestProtocolJs)
#include "tst_protocoljs.moc"
