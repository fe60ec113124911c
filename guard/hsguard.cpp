// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsguard.h"

#include "hsguardblocks.h"
#include "hsguardprotocol.h"
#include "hshostsfile.h"
#include "hshostssection.h"
#include "hsresolvercaches.h"
#include "hsunixlistener.h"
#include "hsunixpeer.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

namespace {
// The first descriptor a service manager passes (sd_listen_fds).
constexpr int passedDescriptor = 3;
} // namespace

// Only builds and connects the parts; no socket or timer runs before start(). The signals are
// connected here so that a hostsChanged sent while start() loads the state already reaches
// updateHostsFile().
HsGuard::HsGuard(const Paths& paths, QObject* parent)
    : QObject(parent)
    , m_paths(paths)
    , m_blocks(new HsGuardBlocks(paths.stateFile, this))
    , m_hostsFile(std::make_unique<HsHostsFile>(paths.hostsFile))
    , m_caches(new HsResolverCaches(HsResolverCaches::systemCaches(), this))
    , m_listener(new HsUnixListener(this))
    , m_checkTimer(new QTimer(this))
{
    m_checkTimer->setObjectName(QStringLiteral("checkTimer"));
    connect(m_blocks, &HsGuardBlocks::hostsChanged, this, &HsGuard::updateHostsFile);
    connect(m_listener, &HsUnixListener::newPeer, this, &HsGuard::admit);
    connect(m_checkTimer, &QTimer::timeout, this, &HsGuard::tick);
}

// Defined here because the header only declares HsHostsFile, and the unique_ptr needs the whole
// type to delete it.
HsGuard::~HsGuard() = default;

bool HsGuard::start()
{
    // The socket comes first: a guard that cannot get it gives up before it touches the state or
    // the hosts file.
    if (!listen())
        return false;
    m_blocks->load();
    // load() sends no signal when there is nothing to block, so the file is brought up to date
    // here in that case too.
    updateHostsFile();
    m_checkTimer->start(1000);
    qDebug().noquote()
        << QStringLiteral("Guarding %1 for %2 blocked hosts").arg(m_paths.hostsFile).arg(m_blocks->hosts().size());
    return true;
}

// LISTEN_PID must name this very process; otherwise the variables were meant for another one, and
// the guard makes its own socket.
bool HsGuard::listen()
{
    // Socket activation: the socket stays while the guard restarts.
    if (qgetenv("LISTEN_PID") == QByteArray::number(qint64(getpid())) && qgetenv("LISTEN_FDS").toInt() >= 1) {
        // Cleared once read, so that no child process inherits them.
        qunsetenv("LISTEN_PID");
        qunsetenv("LISTEN_FDS");
        qunsetenv("LISTEN_FDNAMES");
        // A passed socket that cannot be taken fails the start; there is no falling back to the
        // socket path.
        if (m_listener->adopt(passedDescriptor))
            return true;
        qDebug().noquote() << QStringLiteral("Could not take the passed socket: %1").arg(m_listener->errorString());
        return false;
    }
    const QString folder = QFileInfo(m_paths.socket).path();
    if (!QDir().mkpath(folder)) {
        qDebug().noquote() << QStringLiteral("Could not make %1").arg(folder);
        return false;
    }
    if (!m_listener->listen(m_paths.socket)) {
        qDebug().noquote()
            << QStringLiteral("Could not listen on %1: %2").arg(m_paths.socket, m_listener->errorString());
        return false;
    }
    return true;
}

void HsGuard::admit(HsUnixPeer* peer)
{
    peer->setParent(this);
    connect(peer, &HsUnixPeer::closed, this, [this, peer] { m_peers.remove(peer); });
    const qint64 uid = peer->uid();
    // The sign is tested before the cast, since -1 would turn into the largest uint.
    if (uid < 0 || !HsGuardBlocks::mayAsk(uint(uid))) {
        refuse(peer, QStringLiteral("only root and normal users may block"));
        return;
    }
    // Refused peers have no record in m_peers and so do not count. With 8 connections open for
    // user 1000 a ninth is refused, while user 1001 still gets in until there are 128 in all.
    int ofUser = 0;
    for (const Peer& other : std::as_const(m_peers))
        ofUser += other.uid == uint(uid) ? 1 : 0;
    if (m_peers.size() >= maxPeers || ofUser >= maxPeersPerUser) {
        refuse(peer, QStringLiteral("too many connections"));
        return;
    }
    Peer record;
    record.uid = uint(uid);
    // The timer is the peer's child and goes away with it; the record only points to it.
    record.timeout = new QTimer(peer);
    record.timeout->setSingleShot(true);
    record.timeout->setInterval(requestTimeoutMs);
    connect(record.timeout, &QTimer::timeout, this, [this, peer] { refuse(peer, QStringLiteral("too slow")); });
    m_peers.insert(peer, record);
    // Connected after the record is in, because read() ignores a peer that has none.
    connect(peer, &HsUnixPeer::readyRead, this, [this, peer] { read(peer); });
}

// Taking the record out first is what stops read(): its loops look the peer up again and end when
// it is gone. The connection itself closes once the error has been written.
void HsGuard::refuse(HsUnixPeer* peer, const QString& error)
{
    m_peers.remove(peer);
    HsGuardProtocol::Answer answer;
    answer.error = error;
    peer->write(HsGuardProtocol::answerLine(answer));
    peer->closeAfterWriting();
}

void HsGuard::read(HsUnixPeer* peer)
{
    for (;;) {
        // Looked up anew in each round, since handling a line may have removed the record or
        // changed the hash.
        const auto found = m_peers.find(peer);
        if (found == m_peers.end())
            return;
        // No more than one line's worth is held: a flood stays in the kernel until refused.
        const QByteArray bytes = peer->read(HsGuardProtocol::maxLineBytes + 1 - found->pending.size());
        if (bytes.isEmpty())
            return;
        found->pending += bytes;
        // contains() comes before operator[], which would otherwise put in an empty record for a
        // peer just refused.
        for (qsizetype newline; m_peers.contains(peer) && (newline = m_peers[peer].pending.indexOf('\n')) >= 0;) {
            QByteArray& pending = m_peers[peer].pending;
            const QByteArray line = pending.left(newline);
            // The line is copied and cut off before it is handled: handleLine() may remove the
            // record, and `pending` would then refer to nothing.
            pending.remove(0, newline + 1);
            handleLine(peer, line);
        }
        const auto after = m_peers.find(peer);
        if (after == m_peers.end())
            return;
        // Only an unfinished line is left here. The one byte read beyond the limit shows that it
        // is too long, while a line of exactly maxLineBytes still fits with its newline.
        if (after->pending.size() > HsGuardProtocol::maxLineBytes) {
            refuse(peer, QStringLiteral("request too large"));
            return;
        }
        // The timer is not started again while it runs, so a peer sending one byte at a time gains
        // no extra time. A peer with nothing pending may stay idle.
        if (after->pending.isEmpty())
            after->timeout->stop();
        else if (!after->timeout->isActive())
            after->timeout->start();
    }
}

void HsGuard::handleLine(HsUnixPeer* peer, const QByteArray& line)
{
    const std::optional<HsGuardProtocol::Request> request = HsGuardProtocol::readRequest(line);
    if (!request) {
        refuse(peer, QStringLiteral("not a request"));
        return;
    }
    const uint uid = m_peers.value(peer).uid;
    HsGuardProtocol::Answer answer;
    if (!request->query) {
        qDebug().noquote() << QStringLiteral("User %1 asks to block %2 hosts until %3")
                                  .arg(uid)
                                  .arg(request->hosts.size())
                                  .arg(request->end);
        // A refusal by the blocks is only answered, and the connection stays open for another
        // request; a line that cannot be read as a request ends it.
        answer.error = m_blocks->request(uid, request->hosts, request->end);
        if (!answer.error.isEmpty())
            qDebug().noquote() << QStringLiteral("Refused: %1").arg(answer.error);
    }
    if (answer.error.isEmpty()) {
        // Queries and accepted requests both get the state as it now stands. For a request,
        // hostsChanged has by then already run updateHostsFile(), so usable() is asked after the
        // write.
        answer = m_blocks->answer(uid);
        answer.active = m_hostsFile->usable();
    }
    peer->write(HsGuardProtocol::answerLine(answer));
    // Answers pile up when a peer keeps asking without reading; beyond the limit it is closed at
    // once.
    if (peer->bytesToWrite() > maxUnreadAnswers)
        peer->close();
}

void HsGuard::updateHostsFile()
{
    const QStringList hosts = m_blocks->hosts();
    const HsHostsFile::Result result = m_hostsFile->apply(HsHostsSection::names(hosts));
    // Set on every call, so a later success ends the retries that tick() makes each second.
    m_writeFailed = result == HsHostsFile::Result::Failed;
    if (result != HsHostsFile::Result::Written)
        return;
    qDebug().noquote() << QStringLiteral("%1: %2 hosts blocked").arg(m_paths.hostsFile).arg(hosts.size());
    // Resolvers may still hold the old answers, so their caches are flushed, but only when the
    // file was really written.
    m_caches->flush();
}

void HsGuard::tick()
{
    // Comes first, as blocks that end here update the file through hostsChanged before the file is
    // looked at.
    m_blocks->check();
    // Someone else wrote the file: their edit stays, the section goes back in.
    if (m_writeFailed || m_hostsFile->changedSinceLastLook())
        updateHostsFile();
}
