// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hspeercheck.h"

#include "hssocketholders.h"

#include <QDebug>
#include <QTcpSocket>
#include <QVariant>
#include <QWebSocket>

#include <unistd.h>

namespace {
// Kept on the connection that Qt's WebSocket takes as its child.
const char programsProperty[] = "hsPeerPrograms";
} // namespace

// The effective user is read once here, and every later peer is compared with it.
HsPeerCheck::HsPeerCheck(QObject* parent)
    : QObject(parent)
    , m_holders(new HsSocketHolders(this))
    , m_uid(uint(::geteuid()))
{
    connect(m_holders, &HsSocketHolders::found, this, &HsPeerCheck::onFound);
}

std::optional<quint64> HsPeerCheck::ownUsersSocket(QTcpSocket* connection)
{
    const std::optional<HsSocketTable::Socket> peer = m_table.peerOf(
        connection->localAddress(), connection->localPort(), connection->peerAddress(), connection->peerPort());
    // Both a foreign user and a socket missing from the table fall through to the refusal: with
    // the server as uid 1000, a peer of uid 0 is refused too.
    if (peer && peer->uid == m_uid)
        return peer->inode;
    const QString from = QStringLiteral("%1:%2").arg(connection->peerAddress().toString()).arg(connection->peerPort());
    if (peer)
        qDebug() << QStringLiteral("Refused a connection of another user (uid %1): %2").arg(peer->uid).arg(from);
    else
        qDebug() << QStringLiteral("Refused a connection whose user is unknown: %1").arg(from);
    connection->abort();
    // Deletion waits for the event loop, so the pointer outlives this call, but the connection is
    // already aborted.
    connection->deleteLater();
    return std::nullopt;
}

void HsPeerCheck::findPrograms(QTcpSocket* connection, quint64 inode)
{
    // Stored before the search starts, so that an answer given at once would still find its
    // connection.
    m_waiting.insert(inode, connection);
    m_holders->find(inode);
}

void HsPeerCheck::onFound(quint64 inode, const QStringList& programs)
{
    // Taking the entry out ends the wait; the pointer is null if the connection was deleted
    // meanwhile, and then nothing is emitted.
    const QPointer<QTcpSocket> connection = m_waiting.take(inode);
    if (!connection)
        return;
    // Set before the signal, whose receivers may read it.
    connection->setProperty(programsProperty, programs);
    emit checked(connection);
}

QStringList HsPeerCheck::programsOf(const QWebSocket* socket)
{
    const auto* connection = socket->findChild<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
    // An unset property also gives an empty list, which HsPeerRights::classify answers with
    // listenOnly.
    return connection ? connection->property(programsProperty).toStringList() : QStringList();
}
