// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

// The server installs its crash handler before it listens: a crash leaves a readable minidump.
class TestCrashReport : public QObject {
    Q_OBJECT

private slots:
    void startupLogsAndCreatesFolder_data();
    void startupLogsAndCreatesFolder();
    void unmakeableFolderIsNotClaimed();
    void crashWritesReadableMinidump();
    void crashWithoutDumpSaysSo();

private:
    // The name is appended without a separator, so dataFolder() has to end with a slash.
    static QString dumpFolder(const ServerProcess& server) { return server.dataFolder() + "CrashDumps"; }
};

// The two rows take startup through both cases: a folder to be made and logged, and one already
// there, which must not be reported as created.
void TestCrashReport::startupLogsAndCreatesFolder_data()
{
    QTest::addColumn<bool>("folderPresent");
    QTest::newRow("folder missing") << false;
    QTest::newRow("folder present") << true;
}

void TestCrashReport::startupLogsAndCreatesFolder()
{
    QFETCH(bool, folderPresent);
    ServerProcess server;
    if (folderPresent)
        QVERIFY(QDir().mkpath(dumpFolder(server)));
    // With the folder missing, the whole data folder must be missing too, so that the server has
    // to make the parents as well.
    QVERIFY(!QDir(server.dataFolder()).exists() || folderPresent);

    QVERIFY(server.start());
    const QString output = server.output();
    const QString pathLine = "Breakpad: reports path is: \"" + dumpFolder(server) + "\"\n";
    const QString createdLine = QStringLiteral("Breakpad: reports folder has been created.\n");
    QCOMPARE(output.count(pathLine), 1);
    // The count above proves that the path line is there. Were "Server is up!" missing, indexOf
    // would give -1 and the comparison would fail, so this checks its presence too.
    QVERIFY(output.indexOf(pathLine) < output.indexOf("Server is up!"));
    if (folderPresent) {
        QVERIFY(!output.contains(createdLine));
    } else {
        QCOMPARE(output.count(createdLine), 1);
        QVERIFY(output.indexOf(pathLine) < output.indexOf(createdLine));
        QVERIFY(output.indexOf(createdLine) < output.indexOf("Server is up!"));
    }
    QVERIFY(QDir(dumpFolder(server)).exists());
}

// The path is logged whether or not the folder can be made; the "created" line may appear only
// when it was.
void TestCrashReport::unmakeableFolderIsNotClaimed()
{
    ServerProcess server;
    // A plain file where a parent folder belongs: the folder cannot be made, not even by root.
    QFile blocker(server.root() + "/data/Corvantis");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    server.runToExit();
    QVERIFY2(server.output().contains("Breakpad: reports path is: \"" + dumpFolder(server) + "\"\n"),
        qPrintable(server.output()));
    QVERIFY(!server.output().contains("Breakpad: reports folder has been created."));
}

void TestCrashReport::crashWritesReadableMinidump()
{
    ServerProcess server;
    QVERIFY(server.start());
    const QDir dumps(dumpFolder(server));
    // Empty before the crash, so the single file found afterwards must come from it.
    QVERIFY(dumps.entryList(QDir::Files).isEmpty());

    // Sent from outside to a server that is already up, so the handler is tried in the real
    // program and not in a test stub.
    QCOMPARE(::kill(static_cast<pid_t>(server.process().processId()), SIGSEGV), 0);
    QVERIFY(server.process().waitForFinished(10000));
    QCOMPARE(server.process().exitStatus(), QProcess::CrashExit);

    const QStringList files = dumps.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith(".dmp"), qPrintable(files.first()));
    const QString line = "Breakpad: application crashed. Minidump written: " + dumps.filePath(files.first()) + "\n";
    // Waits for the line instead of reading the output once, as the text may reach the test later
    // than the news of the exit.
    QVERIFY2(server.waitForOutput(line), qPrintable(server.output()));

    // Machine-readable walk: one "Crash|<reason>|..." line and one "Module|<file>|..." line per module.
    QProcess walker;
    walker.start(QStringLiteral(HUSHWELL_MINIDUMP_STACKWALK), { "-m", dumps.filePath(files.first()) });
    QVERIFY(walker.waitForFinished(30000));
    QCOMPARE(walker.exitStatus(), QProcess::NormalExit);
    // A dump that exists may still be damaged; the walker has to get through it without an error
    // before its lines are worth checking.
    QCOMPARE(walker.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(walker.readAllStandardOutput()).split('\n');
    // The reason in the dump must be the signal sent above, and the module list below must name
    // the server's own executable.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith("Crash|SIGSEGV"); }),
        qPrintable(lines.join('\n')));
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                 [](const QString& l) { return l.startsWith("Module|hushwell-server|"); }),
        qPrintable(lines.join('\n')));
}

// The folder is spoilt only after start(), since startup would have made it. The handler must then
// admit that there is no dump, and the process must still end as crashed.
void TestCrashReport::crashWithoutDumpSaysSo()
{
    ServerProcess server;
    QVERIFY(server.start());
    // The folder gone and a file in its place: no dump can be written, not even by root.
    QVERIFY(QDir(dumpFolder(server)).removeRecursively());
    QFile blocker(dumpFolder(server));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QCOMPARE(::kill(static_cast<pid_t>(server.process().processId()), SIGSEGV), 0);
    QVERIFY(server.process().waitForFinished(10000));
    QCOMPARE(server.process().exitStatus(), QProcess::CrashExit);
    QVERIFY2(server.waitForOutput("Breakpad: application crashed. No minidump could be written.\n"),
        qPrintable(server.output()));
    // The failure message alone is not enough: the handler must not claim a dump as well.
    QVERIFY(!server.output().contains("Minidump written"));
}

QTEST_GUILESS_MAIN(TestCrashReport)
#include "tst_crashreport.moc"
