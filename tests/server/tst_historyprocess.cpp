// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The real hushwell-server killed while it writes the history: the file stays whole, keeps what
// was committed, and is taken up again by the next start.
#include "hshistorydatabase.h"
#include "serverprocess.h"
#include "wspeer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {
QString one(const QString& path, const QString& select)
{
    HsHistoryDatabase db(path, HsHistoryDatabase::Access::ReadOnly);
    QSqlQuery query(db.connection());
    if (!query.exec(select) || !query.next())
        return QStringLiteral("<%1>").arg(db.error());
    return query.value(0).toString();
}
} // namespace

class TestHistoryProcess : public QObject {
    Q_OBJECT

private slots:
    void killedDuringWrites()
    {
        ServerProcess server;
        QVERIFY(server.start());
        const QString path = HsHistoryDatabase::path(server.dataFolder());
        WsPeer gui;
        QVERIFY(gui.open(ServerProcess::url()));
        gui.send(QStringLiteral(R"(blockList-{"isWhite":false,"sites":["a.example.org"]})"));
        std::vector<std::unique_ptr<WsPeer>> extensions;
        for (int i = 0; i < 8; ++i) {
            extensions.push_back(std::make_unique<WsPeer>());
            QVERIFY(extensions.back()->open(ServerProcess::url()));
            extensions.back()->send(QStringLiteral("extension"));
        }
        // Blocks start and end, and every extension reports pages at its rate, for a second
        // and a half; then the server is killed in the middle of it.
        QElapsedTimer flood;
        flood.start();
        int round = 0;
        while (flood.elapsed() < 1500) {
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            gui.send(round % 2 ? QStringLiteral("block-0") : QStringLiteral("block-%1").arg(now + 600));
            for (const auto& extension : extensions)
                extension->send(QStringLiteral("attempt-site%1.example.org").arg(round % 7));
            ++round;
            QTest::qWait(20);
        }
        QCOMPARE(server.stopWith(SIGKILL), -1);

        QCOMPARE(one(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        const int attempts = one(path, QStringLiteral("SELECT count(*) FROM attempts")).toInt();
        const int blocks = one(path, QStringLiteral("SELECT count(*) FROM blocks")).toInt();
        // What was committed before the kill: some reports of every extension, some blocks.
        QVERIFY2(attempts >= 8, qPrintable(QString::number(attempts)));
        QVERIFY2(blocks >= 1, qPrintable(QString::number(blocks)));
        // At most one block is left open, the one that ran when the server died.
        const int open = one(path, QStringLiteral("SELECT count(*) FROM blocks WHERE outcome IS NULL")).toInt();
        QVERIFY(open <= 1);

        // The next start takes the file up as it is: nothing set aside, the rows kept, the open
        // block matched with the rules.
        QVERIFY(server.start());
        server.stop();
        QVERIFY2(!server.output().contains(QLatin1String("kept as")), qPrintable(server.output()));
        QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM attempts")).toInt(), attempts);
        // A block whose start the rules file had saved before its row was written is recorded
        // at the next start.
        const int blocksAfter = one(path, QStringLiteral("SELECT count(*) FROM blocks")).toInt();
        QVERIFY2(blocksAfter == blocks || (blocksAfter == blocks + 1 && open == 0),
                 qPrintable(QStringLiteral("%1 blocks, then %2").arg(blocks).arg(blocksAfter)));
        QCOMPARE(one(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(TestHistoryProcess)
#include "tst_historyprocess.moc"
