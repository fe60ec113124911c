// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hscrashhandler.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

namespace {
// Checks that a second installCrashHandler() call leaves the first dump folder in use. The crash
// needs a process of its own, so the test starts its own executable again with this argument;
// main() then installs the handler twice and raises SIGSEGV instead of running the tests.
const char* const crashMode = "--install-twice-and-crash";
}

// The holder keeps the first handler: a second call only logs and makes its folder.
class TestCrashHandler : public QObject {
    Q_OBJECT

private slots:
    void secondCallKeepsFirstHandler();
};

void TestCrashHandler::secondCallKeepsFirstHandler()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString first = root.filePath("first/CrashDumps");
    const QString second = root.filePath("second/CrashDumps");

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { crashMode, first, second });
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString output = QString::fromUtf8(child.readAll());

    // Both calls make and log their folder; only the dump tells which handler is in force.
    QCOMPARE(output.count("Breakpad: reports folder has been created.\n"), 2);
    QCOMPARE(output.count("Breakpad: application crashed. Minidump written: " + first + "/"), 1);
    QCOMPARE(QDir(first).entryList({ "*.dmp" }, QDir::Files).size(), 1);
    QVERIFY(QDir(second).exists());
    QVERIFY(QDir(second).isEmpty());
}

int main(int argc, char* argv[])
{
    // Four arguments: the program, the mode and the two folders, in the order the test passes
    // them. Any other command line runs the tests.
    if (argc == 4 && std::strcmp(argv[1], crashMode) == 0) {
        HsCrashHandler::instance().installCrashHandler(QString::fromLocal8Bit(argv[2]));
        HsCrashHandler::instance().installCrashHandler(QString::fromLocal8Bit(argv[3]));
        std::raise(SIGSEGV);
        // Reached only if the signal did not end the process; the normal exit then fails the
        // test's CrashExit check.
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestCrashHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashhandler.moc"
