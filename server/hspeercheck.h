// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hssockettable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class HsSocketHolders;
class QTcpSocket;
class QWebSocket;

// Who is at the other end of a new connection, found before the server reads a byte of it. Only
// the server's own user may connect (root too only where the server runs as root): the kernel's
// socket table names the user of the peer's socket. The programs of the processes that hold that
// socket decide whether the peer may steer (HsPeerRights); the connection waits until they are known.
class HsPeerCheck : public QObject {
    Q_OBJECT

public:
    explicit HsPeerCheck(QObject* parent = nullptr);

    // The inode of the peer's socket when it is this user's; otherwise the connection is closed
    // and deleted, with one log line.
    std::optional<quint64> ownUsersSocket(QTcpSocket* connection);
    // Finds the programs that hold the peer's socket `inode`; `checked` follows.
    void findPrograms(QTcpSocket* connection, quint64 inode);
    // The programs found for the connection under `socket`; empty when none was.
    static QStringList programsOf(const QWebSocket* socket);

signals:
    // The programs are known, and can be had with programsOf once Qt made a WebSocket of
    // `connection`.
    void checked(QTcpSocket* connection);

private:
    void onFound(quint64 inode, const QStringList& programs);

    HsSocketTable m_table;
    HsSocketHolders* m_holders;
    QHash<quint64, QPointer<QTcpSocket>> m_waiting;
    uint m_uid;
};
