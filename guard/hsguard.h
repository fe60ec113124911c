// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class HsGuardBlocks;
class HsHostsFile;
class HsResolverCaches;
class HsUnixListener;
class HsUnixPeer;
class QTimer;

// hushwell-guard: takes block requests on a local socket open to every user, tells each peer's
// user id from the kernel, keeps the blocks (HsGuardBlocks) and keeps their hosts in the hosts
// file's section, putting the section back when someone else changed the file.
class HsGuard : public QObject {
    Q_OBJECT

public:
    struct Paths {
        QString socket;
        QString hostsFile = QStringLiteral("/etc/hosts");
        QString stateFile = QStringLiteral("/var/lib/hushwell/guard.json");
    };
    // Open connections at once, and of one user.
    static constexpr int maxPeers = 128;
    static constexpr int maxPeersPerUser = 8;
    // A request that has begun must be whole by then.
    static constexpr int requestTimeoutMs = 10000;
    // What a peer that does not read may leave unread before it is let go.
    static constexpr qint64 maxUnreadAnswers = 1024 * 1024;

    explicit HsGuard(const Paths& paths, QObject* parent = nullptr);
    ~HsGuard() override;

    HsGuardBlocks* blocks() const { return m_blocks; }
    HsResolverCaches* resolverCaches() const { return m_caches; }

    // Reads the state, writes the hosts file and listens: on the socket that the service manager
    // passed (socket activation), else on the socket path, making its folder.
    bool start();

private:
    bool listen();
    void admit(HsUnixPeer* peer);
    void read(HsUnixPeer* peer);
    void handleLine(HsUnixPeer* peer, const QByteArray& line);
    void refuse(HsUnixPeer* peer, const QString& error);
    void updateHostsFile();
    void tick();

    struct Peer {
        uint uid = 0;
        QByteArray pending;
        QTimer* timeout = nullptr;
    };

    Paths m_paths;
    HsGuardBlocks* m_blocks = nullptr;
    std::unique_ptr<HsHostsFile> m_hostsFile;
    HsResolverCaches* m_caches = nullptr;
    HsUnixListener* m_listener = nullptr;
    QTimer* m_checkTimer = nullptr;
    QHash<HsUnixPeer*, Peer> m_peers;
    // The last write failed: it is tried again at the next check.
    bool m_writeFailed = false;
};
