// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// A running timed block on the real server follows the system clock when it is set forward and
// back. libfaketime stands in for the system clock: the test rewrites its offset file.
#include "serverprocess.h"
#include "wspeer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>

class TestFaketimeJump : public QObject {
    Q_OBJECT

private:
    QString offsetFile;

    bool setOffset(const QByteArray& offset)
    {
        // Replaced whole, so the preloaded library never reads half a file.
        QSaveFile file(offsetFile);
        return file.open(QIODevice::WriteOnly) && file.write(offset + "\n") > 0 && file.commit();
    }

    static qint64 unblockTimeOf(const QString& message)
    {
        return QJsonDocument::fromJson(message.toUtf8()).object().value(QLatin1String("unblockTime")).toInteger(-1);
    }

    // The seconds of the n-th "System time was changed" line, or 0 when there is none yet.
    static qint64 loggedJump(const ServerProcess& server, int n)
    {
        static const QRegularExpression line(QStringLiteral("System time was changed: (-?\\d+) seconds"));
        auto matches = line.globalMatch(server.output());
        for (int i = 0; matches.hasNext(); ++i) {
            const QRegularExpressionMatch match = matches.next();
            if (i == n)
                return match.captured(1).toLongLong();
        }
        return 0;
    }

private slots:
    void blockFollowsTheClock()
    {
        const QString library = QStringLiteral(HUSHWELL_LIBFAKETIME);
        if (!QFileInfo::exists(library))
            QSKIP("libfaketime is not installed");
        ServerProcess server;
        offsetFile = server.root() + QStringLiteral("/faketime");
        QVERIFY(setOffset("+0"));
        server.environment().insert(QStringLiteral("LD_PRELOAD"), library);
        server.environment().insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), offsetFile);
        server.environment().insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
        // Qt's timers run on the monotonic clock, which keeps real time.
        server.environment().insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        QVERIFY2(server.start(), qPrintable(server.output()));

        WsPeer gui;
        QVERIFY(gui.open());
        gui.send(QStringLiteral("client"));
        QVERIFY(gui.waitForTexts(2));
        gui.takeTexts();
        WsPeer extension;
        QVERIFY(extension.open());
        extension.send(QStringLiteral("extension"));
        QVERIFY(gui.waitForTexts(1)); // the count, once the extension is registered
        gui.takeTexts();
        gui.send(QStringLiteral(R"(blockList-{"isWhite":false,"sites":["a.com"]})"));
        const qint64 end = QDateTime::currentSecsSinceEpoch() + 600;
        gui.send(QStringLiteral("block-%1").arg(end));
        QVERIFY(gui.waitForTexts(1));
        QCOMPARE(unblockTimeOf(gui.takeTexts().last()), end);
        QVERIFY(extension.waitForTexts(3)); // hello reply, new list, block start
        extension.takeTexts();

        struct Step {
            QByteArray offset;
            qint64 jump;
        };
        qint64 expected = end;
        int n = 0;
        for (const Step& step : { Step { "+3600", 3600 }, Step { "+0", -3600 } }) {
            QVERIFY(setOffset(step.offset));
            QVERIFY2(gui.waitForTexts(1, 5000), qPrintable(server.output()));
            const qint64 jump = loggedJump(server, n++);
            // The jump as seen between two checks about a second apart.
            QVERIFY2(qAbs(jump - step.jump) <= 10, qPrintable(server.output()));
            expected += jump;
            QCOMPARE(gui.texts(), QStringList(QStringLiteral("{\n    \"unblockTime\": %1\n}\n").arg(expected)));
            QVERIFY(extension.waitForTexts(1));
            QVERIFY(extension.takeTexts().first().contains(QLatin1String("a.com")));
            gui.takeTexts();
        }
        QVERIFY(qAbs(expected - end) <= 20);
    }
};

QTEST_GUILESS_MAIN(TestFaketimeJump)
#include "tst_faketimejump.moc"
