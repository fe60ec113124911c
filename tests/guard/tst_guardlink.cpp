// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The server's link to hushwell-guard: the rules store of a server and the guard's service, both
// in-process on a folder of the test's own. The guard hears of every start, change and end of the
// block, and again after it restarts; without the guard the link does nothing.
#include "eventwait.h"
#include "hsguard.h"
#include "hsguardblocks.h"
#include "hsguardlink.h"
#include "hsrulesstore.h"
#include "testfiles.h"
#include "timerseam.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestGuardLink : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    HsGuard::Paths m_paths;

    std::unique_ptr<HsGuard> startGuard()
    {
        auto guard = std::make_unique<HsGuard>(m_paths);
        return guard->start() ? std::move(guard) : nullptr;
    }
    static void setList(HsRulesStore& rules, const QStringList& sites, bool white = false)
    {
        rules.setBlockList(QStringLiteral("{\"isWhite\": %1, \"sites\": [\"%2\"]}")
                               .arg(white ? "true" : "false", sites.join("\", \"")));
    }
    static std::optional<HsGuardBlocks::Block> blockOf(HsGuard* guard)
    {
        return guard->blocks()->block(uint(geteuid()));
    }

private slots:
    void init()
    {
        m_paths.socket = m_folder.filePath("run/guard.sock");
        m_paths.hostsFile = m_folder.filePath("hosts");
        m_paths.stateFile = m_folder.filePath("lib/guard.json");
        QVERIFY(TestFiles::write(m_paths.hostsFile, "127.0.0.1 localhost\n"));
        QFile::remove(m_paths.stateFile);
    }

    void followsTheBlock()
    {
        if (!HsGuardBlocks::mayAsk(uint(geteuid())))
            QSKIP("the guard takes requests from root and normal users only");
        HsRulesStore rules(m_folder.filePath("rules/"), nullptr);
        QVERIFY(rules.load());
        setList(rules, { "a.test", "b.test/path", "https://www.c.test/" });
        HsGuardLink link(&rules, m_paths.socket);
        QVERIFY(shortenTimer(&link, "guardRetryTimer", 20));
        // Without the guard nothing is there to tell.
        runEventsFor(100);
        QVERIFY(!link.isConnected());

        auto guard = startGuard();
        QVERIFY(guard);
        QVERIFY(waitUntil([&] { return link.isConnected(); }));
        const qint64 end = QDateTime::currentSecsSinceEpoch() + 600;
        rules.setUnblockTime(end);
        QVERIFY(waitUntil([&] { return blockOf(guard.get()).has_value(); }));
        QCOMPARE(blockOf(guard.get())->hosts, QStringList({ "a.test", "c.test" }));
        QCOMPARE(blockOf(guard.get())->end, end);

        // A site added counts at once; a later end too.
        setList(rules, { "a.test", "c.test", "d.test" });
        QVERIFY(waitUntil([&] { return blockOf(guard.get())->hosts.size() == 3; }));
        rules.setUnblockTime(end + 60);
        QVERIFY(waitUntil([&] { return blockOf(guard.get())->end == end + 60; }));

        // The guard restarts, and a site was added meanwhile: it hears of it.
        guard.reset();
        QVERIFY(waitUntil([&] { return !link.isConnected(); }));
        setList(rules, { "a.test", "c.test", "d.test", "e.test" });
        guard = startGuard();
        QVERIFY(guard);
        QCOMPARE(blockOf(guard.get())->hosts.size(), 3);
        QVERIFY(waitUntil([&] { return blockOf(guard.get())->hosts.size() == 4; }));

        // The end: the guard lets go after its wait.
        rules.setUnblockTime(0);
        QVERIFY(waitUntil([&] { return guard->blocks()->answer(uint(geteuid())).earlyEnd > 0; }));
        QCOMPARE(blockOf(guard.get())->hosts.size(), 4);
    }

    // A white list cannot be said in a hosts file: the guard holds no host of it.
    void whiteListHoldsNoHost()
    {
        if (!HsGuardBlocks::mayAsk(uint(geteuid())))
            QSKIP("the guard takes requests from root and normal users only");
        auto guard = startGuard();
        QVERIFY(guard);
        HsRulesStore rules(m_folder.filePath("rules-white/"), nullptr);
        QVERIFY(rules.load());
        setList(rules, { "a.test" }, true);
        HsGuardLink link(&rules, m_paths.socket);
        QVERIFY(waitUntil([&] { return link.isConnected(); }));
        QSignalSpy answered(&link, &HsGuardLink::answered);
        rules.setUnblockTime(QDateTime::currentSecsSinceEpoch() + 600);
        QVERIFY(waitUntil([&] { return blockOf(guard.get()).has_value(); }));
        QVERIFY(waitUntil([&] { return !answered.isEmpty(); }));
        QCOMPARE(answered.last().first().toString(), QString());
        QCOMPARE(blockOf(guard.get())->hosts, QStringList());
        QCOMPARE(TestFiles::read(m_paths.hostsFile), QByteArray("127.0.0.1 localhost\n"));
    }
};

QTEST_GUILESS_MAIN(TestGuardLink)

#include "tst_guardlink.moc"
