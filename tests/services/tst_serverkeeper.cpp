// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventwait.h"
#include "hsprivatefiles.h"
#include "hsserverkeeper.h"
#include "hsserverlink.h"
#include "serverprocess.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// What the keeper does with a server program that cannot come up, in-process: the program is a
// script in a throw-away folder, and the link talks to a port nobody listens on, so it never
// comes up. (That it starts the real server, and again after a kill, is the start-up test's.)
// Where the real server's lock lies, it looks too.
class TestServerKeeper : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void failedStartGivesTheReason_data();
    void failedStartGivesTheReason();
    void serverHoldingItsLockIsLeftAlone();
    void realServerHoldsTheLockTheKeeperSees();

private:
    QString script(const QByteArray& body);

    QTemporaryDir m_folder;
    std::unique_ptr<HsServerLink> m_link;
};

void TestServerKeeper::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(HsPrivateFiles::makeFolder(HsPrivateFiles::lockFolder()));
    // Port 1: nothing listens there, and no real server is reached.
    m_link = std::make_unique<HsServerLink>(nullptr, QUrl(QStringLiteral("ws://localhost:1")));
}

QString TestServerKeeper::script(const QByteArray& body)
{
    static int count = 0;
    const QString path = m_folder.filePath(QStringLiteral("server-%1").arg(++count));
    if (!TestFiles::write(path, "#!/bin/sh\n" + body))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestServerKeeper::failedStartGivesTheReason_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("wasStarting");

    // The server's own words, without the quotes of Qt's debug stream.
    QTest::newRow("its last line") << QByteArray("echo 'Server is up? no'\n"
                                                 "echo 'Failed to run server:  \"The address is in use\"' >&2\n"
                                                 "exit 1\n")
                                   << "Failed to run server: The address is in use" << true;
    QTest::newRow("no word") << QByteArray("exit 1\n") << "%1 ended without a message" << true;
    // Not startable at all (a program that is not there).
    QTest::newRow("missing") << QByteArray() << "%1: " << false;
}

void TestServerKeeper::failedStartGivesTheReason()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    QFETCH(bool, wasStarting);
    const QString program = body.isEmpty() ? m_folder.filePath(QStringLiteral("missing")) : script(body);
    reason = reason.arg(program);

    HsServerKeeper keeper(m_link.get(), program, nullptr);
    // A program that started is being watched: "Starting the server…" until it has ended.
    QCOMPARE(keeper.starting(), wasStarting);
    QVERIFY(waitUntil([&] { return !keeper.failure().isEmpty(); }, 10000));
    QVERIFY2(keeper.failure().startsWith(reason), qPrintable(keeper.failure()));
    QVERIFY(!keeper.starting());
}

void TestServerKeeper::serverHoldingItsLockIsLeftAlone()
{
    const QString started = m_folder.filePath(QStringLiteral("started"));
    QLockFile lock(HsPrivateFiles::serverLockFile());
    QVERIFY(lock.tryLock(0));
    HsServerKeeper keeper(m_link.get(), script("touch '" + started.toUtf8() + "'\n"), nullptr);
    QSignalSpy starting(&keeper, &HsServerKeeper::startingChanged);
    QTest::qWait(300);
    QVERIFY(!keeper.starting());
    QVERIFY(keeper.failure().isEmpty());
    QCOMPARE(starting.count(), 0);
    QVERIFY(!QFile::exists(started));
}

// The real server, started for the same user, takes the very lock the keeper looks at, whether
// there is a runtime folder or not (the second run has none).
void TestServerKeeper::realServerHoldsTheLockTheKeeperSees()
{
    ServerProcess server;
    server.environment() = QProcessEnvironment::systemEnvironment();
    QVERIFY2(server.start(), qPrintable(server.output()));
    QLockFile lock(HsPrivateFiles::serverLockFile());
    QVERIFY(!lock.tryLock(0));
    qint64 pid = 0;
    QVERIFY(lock.getLockInfo(&pid, nullptr, nullptr));
    QCOMPARE(pid, server.process().processId());

    const QString started = m_folder.filePath(QStringLiteral("started-too"));
    HsServerKeeper keeper(m_link.get(), script("touch '" + started.toUtf8() + "'\n"), nullptr);
    QTest::qWait(300);
    QVERIFY(!keeper.starting());
    QVERIFY(!QFile::exists(started));
}

QTEST_GUILESS_MAIN(TestServerKeeper)
#include "tst_serverkeeper.moc"
