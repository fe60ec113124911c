// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsguardlink.h"

#include "hsguardprotocol.h"
#include "hsrulesstore.h"

#include <QDebug>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

// Keeps hushwell-guard told of the running block over a local socket. Changes in the rules store,
// a fresh connection and the renewal timer all end in tell(), which builds the whole request anew
// and sends it if it differs from the last one sent, or if a running block is due for renewal. The
// retry timer looks for the socket through connectToGuard(), and readAnswers() passes on what
// comes back.
HsGuardLink::HsGuardLink(HsRulesStore* rules, const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_rules(rules)
    , m_socketPath(socketPath)
    , m_socket(new QLocalSocket(this))
    , m_retryTimer(new QTimer(this))
    , m_renewTimer(new QTimer(this))
{
    m_retryTimer->setObjectName(QStringLiteral("guardRetryTimer"));
    m_renewTimer->setObjectName(QStringLiteral("guardRenewTimer"));
    connect(m_rules, &HsRulesStore::unblockTimeChanged, this, [this] { tell(false); });
    connect(m_rules, &HsRulesStore::blockListChanged, this, [this] { tell(false); });
    connect(m_socket, &QLocalSocket::connected, this, [this] {
        qDebug().noquote() << QStringLiteral("Connected to hushwell-guard at %1").arg(m_socketPath);
        // Forgets the last connection's request; otherwise tell() would hold back an unchanged one
        // from a guard that has just restarted.
        m_told.clear();
        tell(false);
    });
    connect(m_socket, &QLocalSocket::disconnected, this, [this] { qDebug() << "hushwell-guard went away"; });
    connect(m_socket, &QLocalSocket::readyRead, this, &HsGuardLink::readAnswers);
    connect(m_retryTimer, &QTimer::timeout, this, &HsGuardLink::connectToGuard);
    connect(m_renewTimer, &QTimer::timeout, this, [this] { tell(true); });
    // Runs while connected too, where connectToGuard() returns at once, so a lost connection needs
    // no handling of its own.
    m_retryTimer->start(retryMs);
    m_renewTimer->start(renewMs);
    connectToGuard();
}

bool HsGuardLink::isConnected() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

void HsGuardLink::connectToGuard()
{
    // Without strict mode there is no socket, and nothing more is done.
    if (m_socket->state() != QLocalSocket::UnconnectedState || !QFileInfo::exists(m_socketPath))
        return;
    m_socket->connectToServer(m_socketPath);
}

void HsGuardLink::tell(bool again)
{
    if (!isConnected())
        return;
    // With no block the arguments are an empty list and 0, so edits of the block list then change
    // nothing in the request.
    const qint64 end = m_rules->unblockTime() > 0 ? m_rules->unblockTime() : 0;
    const QByteArray request = HsGuardProtocol::blockRequest(
        end > 0 ? HsGuardProtocol::blockedHosts(m_rules->blockList()) : QStringList(), end);
    if (request == m_told && !(again && end > 0))
        return;
    m_told = request;
    m_socket->write(request);
    // A guard that takes nothing in is let go, and found again later.
    if (m_socket->bytesToWrite() > maxUnsentBytes) {
        qDebug() << "hushwell-guard reads nothing: letting go";
        m_socket->abort();
    }
}

void HsGuardLink::readAnswers()
{
    while (m_socket->canReadLine()) {
        const std::optional<HsGuardProtocol::Answer> answer = HsGuardProtocol::readAnswer(m_socket->readLine(4096));
        const QString error = answer ? answer->error : QStringLiteral("an answer that is not one");
        if (!error.isEmpty() && error != m_lastError)
            qDebug().noquote() << QStringLiteral("hushwell-guard: %1").arg(error);
        // Kept when empty too: the same error is logged again only after a different answer in
        // between.
        m_lastError = error;
        emit answered(error);
    }
    // Nothing the guard says is longer than a line of this size.
    if (m_socket->bytesAvailable() > 4096)
        m_socket->readAll();
}
