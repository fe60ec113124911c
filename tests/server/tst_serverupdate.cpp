// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The real hushwell-server when a package upgrade renames a new program file over its own: it goes
// over to the new file in the same process, within seconds, with its rules, its running block, its
// port and its single-instance lock.
#include "serverprocess.h"
#include "wspeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>

namespace {
constexpr qint64 farEnd = Q_INT64_C(4102444800);

ino_t inodeOf(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Renames a fresh copy of the build's server over `program`, as dpkg unpacks a file.
bool upgrade(const QString& program)
{
    const QString unpacked = program + QStringLiteral(".dpkg-new");
    return QFile::copy(ServerProcess::binary(), unpacked)
        && std::rename(QFile::encodeName(unpacked).constData(), QFile::encodeName(program).constData()) == 0;
}
} // namespace

class TestServerUpdate : public QObject {
    Q_OBJECT

private slots:
    void goesOverToTheReplacedProgram();
    void removedProgramKeepsRunning();
};

void TestServerUpdate::goesOverToTheReplacedProgram()
{
    ServerProcess server;
    const QString program = server.root() + QStringLiteral("/bin/hushwell-server");
    QVERIFY(QDir().mkpath(server.root() + QStringLiteral("/bin")));
    QVERIFY(QFile::copy(ServerProcess::binary(), program));
    server.setProgram(program);
    QVERIFY(server.start());
    const qint64 pid = server.process().processId();

    const QString list = QStringLiteral(R"({"isWhite": false, "sites": ["a.example", "b.example"]})");
    WsPeer gui;
    QVERIFY(gui.open());
    gui.send(QStringLiteral("client"));
    gui.send(QStringLiteral("blockList-") + list);
    gui.send(QStringLiteral("block-%1").arg(farEnd));
    QVERIFY(gui.waitForTexts(3));
    QVERIFY(gui.sync());
    WsPeer extension;
    QVERIFY(extension.open());
    extension.send(QStringLiteral("extension"));
    QVERIFY(extension.waitForTexts(1));
    const QString blocking = extension.texts().first();
    QVERIFY(blocking.contains(QLatin1String("a.example")));

    QElapsedTimer clock;
    clock.start();
    QVERIFY(upgrade(program));
    // Connecting all the while the program is replaced: the port is never closed, the
    // connections made meanwhile wait for the new program.
    int refused = 0;
    while (gui.socket().state() == QAbstractSocket::ConnectedState && clock.elapsed() < 20000) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), 40000);
        if (!probe.waitForConnected(1000) && probe.error() == QAbstractSocket::ConnectionRefusedError)
            ++refused;
        QTest::qWait(20);
    }
    QCOMPARE(gui.socket().state(), QAbstractSocket::UnconnectedState);
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(refused, 0);

    // The same process runs the new file and serves the same rules and the same block.
    QVERIFY(server.waitForOutput(QStringLiteral("Server is up!")));
    QVERIFY(server.isRunning());
    QCOMPARE(server.process().processId(), pid);
    QCOMPARE(inodeOf(QStringLiteral("/proc/%1/exe").arg(pid)), inodeOf(program));
    WsPeer again;
    QVERIFY(again.open());
    again.send(QStringLiteral("client"));
    QVERIFY(again.waitForTexts(2));
    const QJsonObject state = QJsonDocument::fromJson(again.texts().first().toUtf8()).object();
    QCOMPARE(state.value(QStringLiteral("unblockTime")).toInteger(), farEnd);
    QCOMPARE(state.value(QStringLiteral("blockList")).toObject(), QJsonDocument::fromJson(list.toUtf8()).object());
    WsPeer extensionAgain;
    QVERIFY(extensionAgain.open());
    extensionAgain.send(QStringLiteral("extension"));
    QVERIFY(extensionAgain.waitForTexts(1));
    QCOMPARE(extensionAgain.texts().first(), blocking);

    // It still holds the lock: a second server is turned away.
    ServerProcess second(server);
    QCOMPARE(second.runToExit(), 1);
    QVERIFY(second.output().contains(QLatin1String("Server already running")));

    // And it goes over again at the next upgrade.
    QVERIFY(upgrade(program));
    QTRY_COMPARE_WITH_TIMEOUT(inodeOf(QStringLiteral("/proc/%1/exe").arg(pid)), inodeOf(program), 10000);
    QCOMPARE(server.process().processId(), pid);
}

void TestServerUpdate::removedProgramKeepsRunning()
{
    // A removed package: the program goes on until the session ends, and blocks as before.
    ServerProcess server;
    const QString program = server.root() + QStringLiteral("/hushwell-server");
    QVERIFY(QFile::copy(ServerProcess::binary(), program));
    server.setProgram(program);
    QVERIFY(server.start());
    WsPeer gui;
    QVERIFY(gui.open());
    gui.send(QStringLiteral("client"));
    QVERIFY(gui.waitForTexts(2));
    QVERIFY(QFile::remove(program));
    QVERIFY(gui.receivesNothingWithin(3 * 2000));
    QCOMPARE(gui.socket().state(), QAbstractSocket::ConnectedState);
    QVERIFY(server.isRunning());
}

QTEST_GUILESS_MAIN(TestServerUpdate)
#include "tst_serverupdate.moc"
