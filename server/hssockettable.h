// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <optional>

class QHostAddress;

// The kernel's table of TCP sockets, asked through its sock_diag netlink interface: for a loopback
// connection, the peer's own socket, with the user it belongs to and its inode (by which the
// process that holds it is found). The kernel answers each question within the call.
class HsSocketTable {
public:
    struct Socket {
        uint uid = 0;
        quint64 inode = 0;
    };

    HsSocketTable();
    ~HsSocketTable();
    HsSocketTable(const HsSocketTable&) = delete;
    HsSocketTable& operator=(const HsSocketTable&) = delete;

    // The socket on this machine whose own end is `peerAddress`:`peerPort` and whose far end is
    // `localAddress`:`localPort`. Nothing when the kernel lists none that some process owns (a
    // peer gone already, one on another machine) or cannot be asked.
    std::optional<Socket> peerOf(
        const QHostAddress& localAddress, quint16 localPort, const QHostAddress& peerAddress, quint16 peerPort);

private:
    bool open();

    int m_netlink = -1;
    quint32 m_sequence = 0;
};
