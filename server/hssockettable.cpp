// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssockettable.h"

#include <QHostAddress>

#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The address as the kernel's socket ids hold it: four 32-bit words in network order, an IPv4
// address in the first.
bool toDiagAddress(const QHostAddress& address, int family, __be32 out[4])
{
    std::memset(out, 0, 4 * sizeof(__be32));
    if (family == AF_INET) {
        bool ok = false;
        const quint32 ipv4 = address.toIPv4Address(&ok);
        out[0] = htonl(ipv4);
        return ok;
    }
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    std::memcpy(out, ipv6.c, sizeof(ipv6.c));
    return true;
}
} // namespace

HsSocketTable::HsSocketTable()
{
    // Opened at once: a server out of descriptors later could not open it.
    open();
}

HsSocketTable::~HsSocketTable()
{
    if (m_netlink >= 0)
        ::close(m_netlink);
}

bool HsSocketTable::open()
{
    if (m_netlink < 0)
        m_netlink = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    return m_netlink >= 0;
}

std::optional<HsSocketTable::Socket> HsSocketTable::peerOf(
    const QHostAddress& localAddress, quint16 localPort, const QHostAddress& peerAddress, quint16 peerPort)
{
    if (!open())
        return std::nullopt;
    const int family = peerAddress.protocol() == QAbstractSocket::IPv6Protocol ? AF_INET6 : AF_INET;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message {};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without NLM_F_DUMP the kernel looks up the one socket with this id.
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.header.nlmsg_seq = ++m_sequence;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0U;
    inet_diag_sockid& id = message.request.id;
    // The peer's socket: its own end is the peer's address, its far end ours.
    id.idiag_sport = htons(peerPort);
    id.idiag_dport = htons(localPort);
    if (!toDiagAddress(peerAddress, family, id.idiag_src) || !toDiagAddress(localAddress, family, id.idiag_dst))
        return std::nullopt;
    id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    ssize_t sent = -1;
    do
        sent = ::send(m_netlink, &message, sizeof(message), 0);
    while (sent < 0 && errno == EINTR);
    if (sent != ssize_t(sizeof(message)))
        return std::nullopt;

    // The kernel has queued its answer before send returns; an older answer that was never read
    // (a question given up halfway) is passed over by its sequence number.
    alignas(nlmsghdr) char buffer[8192];
    for (;;) {
        const ssize_t received = ::recv(m_netlink, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return std::nullopt;
        int left = int(received);
        for (auto* reply = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(reply, left);
             reply = NLMSG_NEXT(reply, left)) {
            if (reply->nlmsg_seq != m_sequence)
                continue;
            if (reply->nlmsg_type != SOCK_DIAG_BY_FAMILY || reply->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return std::nullopt;
            const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(reply));
            // Nothing but the very connection: not a listener that the lookup may fall back to.
            const bool same = found->idiag_family == family && found->idiag_state != TCP_LISTEN
                && std::memcmp(&found->id.idiag_sport, &id.idiag_sport, sizeof(id.idiag_sport)) == 0
                && std::memcmp(&found->id.idiag_dport, &id.idiag_dport, sizeof(id.idiag_dport)) == 0
                && std::memcmp(found->id.idiag_src, id.idiag_src, sizeof(id.idiag_src)) == 0
                && std::memcmp(found->id.idiag_dst, id.idiag_dst, sizeof(id.idiag_dst)) == 0;
            // A socket no process owns any more (closed, the kernel finishing it) has inode 0.
            if (!same || found->idiag_inode == 0)
                return std::nullopt;
            return Socket { found->idiag_uid, found->idiag_inode };
        }
    }
}
