// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Who may reach the real hushwell-server: peers that are processes of their own, of this user and
// of another, plain programs and programs that run as a browser's do. Another user is refused
// before the handshake (root too, where the server is not root's); a browser's program only
// listens; this user's other programs steer.
#include "serverprocess.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// A block that runs until 2100.
const QByteArray blockingRules = R"({
    "appMode": 0,
    "blockList": { "isWhite": false, "sites": ["a.example"] },
    "intervalList": [],
    "unblockTime": 4102444800
})";

// A peer with a socket of its own shell's (no other program holds it): the handshake; once it is
// answered, the GUI's hello, the command that ends the block and the extension hello, in masked
// frames (a mask of zeros leaves the text as it is); then it prints what it is sent within two
// seconds.
const QString peerScript = QStringLiteral(R"(exec 3<>/dev/tcp/127.0.0.1/40000 || exit 3
printf 'GET / HTTP/1.1\r\nHost: localhost:40000\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n' >&3
while IFS= read -r -t 2 line <&3 && [ "$line" != $'\r' ]; do printf '%s\n' "$line"; done
printf '\x81\x86\0\0\0\0client\x81\x87\0\0\0\0block-0\x81\x89\0\0\0\0extension' >&3
while IFS= read -r -t 2 line <&3; do printf '%s\n' "$line"; done
printf '%s' "$line"
)");

// The launcher that runs a program as `user`, or none for this test's own user (-1).
QStringList runAs(int user)
{
    if (user < 0)
        return {};
    const QString id = QString::number(user);
    return { QStringLiteral("setpriv"), QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
        QStringLiteral("--clear-groups"), QStringLiteral("--") };
}

bool chownTree(const QString& path, int user)
{
    QProcess chown;
    chown.start(QStringLiteral("chown"), { QStringLiteral("-R"), QStringLiteral("%1:%1").arg(user), path });
    return chown.waitForFinished() && chown.exitStatus() == QProcess::NormalExit && chown.exitCode() == 0;
}
} // namespace

class TestServerPeers : public QObject {
    Q_OBJECT

    // The homes, the server program and the shells of the other users' cases: under /tmp, since
    // another user must pass every folder above them, which a build tree in a private home (Debian
    // makes homes 0700) does not let it.
    QTemporaryDir m_shared { QStringLiteral("/tmp/tst_serverpeers-XXXXXX") };
    QString m_program;

private slots:
    void initTestCase()
    {
        QVERIFY(m_shared.isValid());
        QVERIFY(QFile::setPermissions(m_shared.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        qputenv("TMPDIR", QFile::encodeName(m_shared.path()));
        m_program = m_shared.filePath(QStringLiteral("hushwell-server"));
        QVERIFY(QFile::copy(ServerProcess::binary(), m_program));
    }
    void whoSteers_data()
    {
        QTest::addColumn<int>("serverUser");
        QTest::addColumn<int>("peerUser");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("rights");
        QTest::newRow("this user's shell") << -1 << -1 << "bash"
                                           << "steers";
        QTest::newRow("a program named as Firefox's") << -1 << -1 << "firefox-esr"
                                                      << "listens";
        QTest::newRow("a program named as Chromium's") << -1 << -1 << "chromium"
                                                       << "listens";
        QTest::newRow("another user") << -1 << 65534 << "bash"
                                      << "refused";
        QTest::newRow("root, to another user's server") << 4242 << -1 << "bash"
                                                        << "refused";
        QTest::newRow("the server's own user, not root") << 4242 << 4242 << "bash"
                                                         << "steers";
    }
    void whoSteers()
    {
        QFETCH(int, serverUser);
        QFETCH(int, peerUser);
        QFETCH(QString, program);
        QFETCH(QString, rights);
        if ((serverUser >= 0 || peerUser >= 0)
            && (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() || ::geteuid() != 0))
            QSKIP("needs setpriv and root, to run a second user");

        ServerProcess server;
        server.setProgram(m_program);
        QVERIFY(server.writeRulesFile(blockingRules));
        if (serverUser >= 0) {
            QVERIFY(chownTree(server.root(), serverUser));
            server.setLauncher(runAs(serverUser));
        }
        QVERIFY2(server.start(), qPrintable(server.output()));

        // The shell under the program's name, where a second user may run it.
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        QString shell = QStandardPaths::findExecutable(QStringLiteral("bash"), { QStringLiteral("/usr/bin") });
        if (program != QLatin1String("bash")) {
            QVERIFY(QFile::copy(shell, folder.filePath(program)));
            shell = folder.filePath(program);
        }
        QProcess peer;
        const QStringList command = runAs(peerUser) << shell << QStringLiteral("-c") << peerScript;
        peer.start(command.first(), command.mid(1));
        QVERIFY(peer.waitForFinished(10000));
        const QByteArray heard = peer.readAllStandardOutput();

        // Stopped, the server saves what it holds.
        server.stop();
        const QByteArray rules = server.readRulesFile();
        if (rights == QLatin1String("refused")) {
            QVERIFY2(!heard.contains("HTTP/1.1"), heard.constData());
            const uint peerUid = uint(peerUser >= 0 ? peerUser : int(::geteuid()));
            QCOMPARE(server.output().count(QStringLiteral("Refused a connection")), 1);
            QVERIFY2(
                server.output().contains(QStringLiteral("Refused a connection of another user (uid %1)").arg(peerUid)),
                qPrintable(server.output()));
        } else {
            QVERIFY2(heard.startsWith("HTTP/1.1 101"), heard.constData());
            QVERIFY(!server.output().contains(QLatin1String("Refused")));
        }
        if (rights == QLatin1String("steers")) {
            // The full state, and the end of the block.
            QVERIFY2(heard.contains("\"unblockTime\": 4102444800"), heard.constData());
            QVERIFY2(rules.contains("\"unblockTime\": 0"), rules.constData());
            return;
        }
        // Nothing of the rules but the block's sites, as any extension hears them; the block holds.
        QVERIFY2(!heard.contains("unblockTime"), heard.constData());
        if (rights == QLatin1String("listens")) {
            QVERIFY2(heard.contains("\"a.example\""), heard.constData());
            QVERIFY2(server.output().contains(QStringLiteral("Ignoring everything but the extension hello from %1")
                                                  .arg(QFileInfo(shell).canonicalFilePath())),
                qPrintable(server.output()));
        }
        QVERIFY2(rules.contains("\"unblockTime\": 4102444800"), rules.constData());
    }
};

QTEST_MAIN(TestServerPeers)
#include "tst_serverpeers.moc"
