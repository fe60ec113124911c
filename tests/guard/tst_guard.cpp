// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// hushwell-guard's service in-process on a socket and a hosts file of the test's own: requests
// and answers, hostile peers, another user, an administrator's edit, the resolver caches.
#include "eventwait.h"
#include "hsguard.h"
#include "hsguardblocks.h"
#include "hsguardprotocol.h"
#include "hshostssection.h"
#include "hsresolvercaches.h"
#include "testfiles.h"
#include "timerseam.h"

#include <QDateTime>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QByteArray adminLines = "127.0.0.1 localhost\n::1 localhost\n";

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// A peer of the guard: sends lines and reads the answers.
class Peer {
public:
    explicit Peer(const QString& path) { m_socket.connectToServer(path); }
    bool connected() { return m_socket.waitForConnected(2000); }
    QByteArray ask(const QByteArray& line)
    {
        m_socket.write(line);
        return answer();
    }
    QByteArray answer()
    {
        if (!waitUntil([this] { return m_socket.canReadLine() || m_socket.state() != QLocalSocket::ConnectedState; }))
            return QByteArray();
        return m_socket.readLine().trimmed();
    }
    bool closedByGuard()
    {
        return waitUntil([this] { return m_socket.state() == QLocalSocket::UnconnectedState; });
    }
    QLocalSocket& socket() { return m_socket; }

private:
    QLocalSocket m_socket;
};

// In a child process of `uid`: one request line to the socket; the answer's first byte is the
// exit code ('{' 123 for an answer), 1 when none came.
int askAs(uid_t uid, const QString& path, const QByteArray& line)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(3);
        // A refused peer may find the socket closed before it has written: the answer waits all the same.
        (void)send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
        char first = 0;
        _exit(read(fd, &first, 1) == 1 ? first : 1);
    }
    int status = 0;
    // The guard answers on the test's event loop while the child waits.
    waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 5000);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

class TestGuard : public QObject {
    Q_OBJECT

private:
    // Under /tmp: another user's program must pass every folder above the socket, which a build
    // tree in a private home (Debian makes homes 0700) does not let it.
    QTemporaryDir m_folder { QStringLiteral("/tmp/tst_guard-XXXXXX") };
    HsGuard::Paths m_paths;
    std::unique_ptr<HsGuard> m_guard;

    QByteArray hostsFile() const { return TestFiles::read(m_paths.hostsFile); }
    QByteArray sectionOf(const QStringList& hosts) const
    {
        return HsHostsSection::compose(QByteArray(), HsHostsSection::names(hosts));
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        // Another user's program reaches the socket through it.
        QVERIFY(chmod(QFile::encodeName(m_folder.path()).constData(), 0755) == 0);
        m_paths.socket = m_folder.filePath("run/guard.sock");
        m_paths.hostsFile = m_folder.filePath("hosts");
        m_paths.stateFile = m_folder.filePath("lib/guard.json");
        QVERIFY(TestFiles::write(m_paths.hostsFile, adminLines));
        m_guard = std::make_unique<HsGuard>(m_paths);
        QVERIFY(shortenTimer(m_guard.get(), "checkTimer", 20));
        QVERIFY(m_guard->start());
    }
    void cleanup()
    {
        m_guard.reset();
        QFile::remove(m_paths.stateFile);
    }

    void blocksAndAnswers()
    {
        const QString log = m_folder.filePath("flushes");
        const QString program = m_folder.filePath("flush");
        QVERIFY(TestFiles::write(program, "#!/bin/sh\necho \"$@\" >>'" + log.toUtf8() + "'\n"));
        QVERIFY(chmod(QFile::encodeName(program).constData(), 0755) == 0);
        m_guard->resolverCaches()->setCaches({ { m_paths.hostsFile, program, { "flush-caches" } },
            { m_folder.filePath("no-such-socket"), program, { "never" } } });
        QSignalSpy flushed(m_guard->resolverCaches(), &HsResolverCaches::flushed);

        Peer peer(m_paths.socket);
        QVERIFY(peer.connected());
        const qint64 end = now() + 600;
        const auto answer
            = HsGuardProtocol::readAnswer(peer.ask(HsGuardProtocol::blockRequest({ "a.test", "www.b.test" }, end)));
        QVERIFY(answer);
        QCOMPARE(answer->error, QString());
        QCOMPARE(answer->end, end);
        QCOMPARE(answer->hosts, 2);
        QVERIFY(answer->active);
        QCOMPARE(hostsFile(), sectionOf({ "a.test", "b.test" }) + adminLines);
        QVERIFY(flushed.wait(5000));
        QCOMPARE(TestFiles::read(log), QByteArray("flush-caches\n"));

        // The same connection asks what holds.
        QCOMPARE(HsGuardProtocol::readAnswer(peer.ask(HsGuardProtocol::statusRequest()))->hosts, 2);
        // The end asked for waits.
        const auto ending = HsGuardProtocol::readAnswer(peer.ask(HsGuardProtocol::blockRequest({}, 0)));
        QVERIFY(ending->earlyEnd >= now() + HsGuardProtocol::earlyEndDelaySecs - 2);
        QCOMPARE(hostsFile(), sectionOf({ "a.test", "b.test" }) + adminLines);
    }

    void endsAtItsEnd()
    {
        Peer peer(m_paths.socket);
        QVERIFY(peer.connected());
        QVERIFY(HsGuardProtocol::readAnswer(peer.ask(HsGuardProtocol::blockRequest({ "a.test" }, now() + 2))));
        QCOMPARE(hostsFile(), sectionOf({ "a.test" }) + adminLines);
        QVERIFY(waitUntil([this] { return hostsFile() == adminLines; }, 4000));
    }

    // Whatever a peer sends, the block holds and the file stays.
    void hostilePeers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("garbage") << QByteArray("\x00\x01garbage\xff\n", 12) << "not a request";
        QTest::newRow("a wrong type") << QByteArray("{\"end\": \"now\"}\n") << "not a request";
        QTest::newRow("a line too long") << QByteArray("{\"end\":0,\"hosts\":[\"")
                + QByteArray(HsGuardProtocol::maxLineBytes, 'a')
                                         << "request too large";
    }
    void hostilePeers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        Peer owner(m_paths.socket);
        QVERIFY(owner.connected());
        QVERIFY(HsGuardProtocol::readAnswer(owner.ask(HsGuardProtocol::blockRequest({ "a.test" }, now() + 600))));
        const QByteArray before = hostsFile();
        const QByteArray state = TestFiles::read(m_paths.stateFile);

        Peer hostile(m_paths.socket);
        QVERIFY(hostile.connected());
        hostile.socket().write(bytes);
        const auto answer = HsGuardProtocol::readAnswer(hostile.answer());
        QVERIFY(answer);
        QCOMPARE(answer->error, error);
        QVERIFY(hostile.closedByGuard());
        QCOMPARE(hostsFile(), before);
        QCOMPARE(TestFiles::read(m_paths.stateFile), state);
        // The owner's connection is unharmed.
        QCOMPARE(HsGuardProtocol::readAnswer(owner.ask(HsGuardProtocol::statusRequest()))->hosts, 1);
    }

    // No user can shorten or end another's block; system accounts cannot ask at all.
    void otherUsers()
    {
        if (geteuid() != 0)
            QSKIP("another user id takes root");
        Peer owner(m_paths.socket);
        QVERIFY(owner.connected());
        QVERIFY(HsGuardProtocol::readAnswer(owner.ask(HsGuardProtocol::blockRequest({ "a.test" }, now() + 600))));
        const QByteArray before = hostsFile();
        QCOMPARE(askAs(1001, m_paths.socket, HsGuardProtocol::blockRequest({}, 0)), int('{'));
        QCOMPARE(askAs(1001, m_paths.socket, HsGuardProtocol::blockRequest({ "a.test" }, now() + 5)), int('{'));
        // Refused at once: whether its answer still reaches it depends on who is faster.
        askAs(999, m_paths.socket, HsGuardProtocol::blockRequest({ "c.test" }, now() + 600));
        QCOMPARE(m_guard->blocks()->block(999), std::nullopt);
        QCOMPARE(m_guard->blocks()->block(1001)->hosts, QStringList { "a.test" });
        runEventsFor(200);
        QCOMPARE(m_guard->blocks()->block(0)->end, HsGuardProtocol::readAnswer(owner.ask("{}\n"))->end);
        QCOMPARE(hostsFile(), before);
    }

    // An administrator's edit during a block stays, and the section goes back first.
    void administratorsEdit()
    {
        Peer peer(m_paths.socket);
        QVERIFY(peer.connected());
        QVERIFY(HsGuardProtocol::readAnswer(peer.ask(HsGuardProtocol::blockRequest({ "a.test" }, now() + 600))));
        QVERIFY(TestFiles::write(m_paths.hostsFile, adminLines + "10.0.0.1 nas\n"));
        QVERIFY(waitUntil([this] { return hostsFile() == sectionOf({ "a.test" }) + adminLines + "10.0.0.1 nas\n"; }));
    }

    // One guard per socket; a socket left by one that ended is taken over.
    void oneGuard()
    {
        HsGuard second(m_paths);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("another guard listens there"));
        QVERIFY(!second.start());
        m_guard.reset();
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(m_paths.socket);
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QVERIFY(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        close(fd);
        HsGuard third(m_paths);
        QVERIFY(third.start());
        Peer peer(m_paths.socket);
        QVERIFY(peer.connected());
        QVERIFY(HsGuardProtocol::readAnswer(peer.ask("{}\n")));
        struct stat info { };
        QVERIFY(stat(name.constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0666));
    }
};

QTEST_GUILESS_MAIN(TestGuard)

#include "tst_guard.moc"
