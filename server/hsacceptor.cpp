// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsacceptor.h"

#include <QDebug>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

// Accepts TCP connections on a listening socket and emits each as a QTcpSocket. The socket comes
// from listen() or, already listening, from adopt(); both then call watch(), which replaces
// QTcpServer's own accepting with a notifier that runs acceptPending().
HsAcceptor::HsAcceptor(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{ }

bool HsAcceptor::listen(const QHostAddress& address, quint16 port)
{
    if (!m_server->listen(address, port))
        return false;
    watch();
    return true;
}

bool HsAcceptor::adopt(qintptr descriptor)
{
    if (!m_server->setSocketDescriptor(descriptor))
        return false;
    watch();
    return true;
}

void HsAcceptor::watch()
{
    // QTcpServer binds and listens; the accepting is done here.
    m_server->pauseAccepting();
    m_notifier = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HsAcceptor::acceptPending);
    // Connections that waited meanwhile (while the program before handed the socket over).
    QTimer::singleShot(0, this, &HsAcceptor::acceptPending);
}

qintptr HsAcceptor::socketDescriptor() const
{
    return m_server->socketDescriptor();
}

quint16 HsAcceptor::serverPort() const
{
    return m_server->serverPort();
}

QString HsAcceptor::errorString() const
{
    return m_server->errorString();
}

void HsAcceptor::acceptPending()
{
    // Drains the queue until the kernel reports that nothing is waiting.
    for (;;) {
        const int descriptor = ::accept4(int(m_server->socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor < 0) {
            // An interrupted call or a connection dropped by its peer says nothing about the next
            // one.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // Logged once per run of failures; the next successful accept resets the flag.
            if (!m_failing)
                qDebug() << QStringLiteral("Accepting paused: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            m_failing = true;
            // The waiting connection keeps the socket readable, so an enabled notifier would fire
            // again at once and spin.
            m_notifier->setEnabled(false);
            // With the notifier as context, the timer does nothing once the notifier is destroyed.
            QTimer::singleShot(retryMs, m_notifier, [notifier = m_notifier] { notifier->setEnabled(true); });
            return;
        }
        m_failing = false;
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            continue;
        }
        // A push that follows an earlier send goes out at once instead of waiting for the
        // peer's delayed acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit accepted(socket);
    }
}
