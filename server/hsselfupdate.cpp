// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsselfupdate.h"

#include "hshistory.h"
#include "hsprogramfile.h"
#include "hsrulesstore.h"
#include "hsserver.h"

#include <QDebug>
#include <QHostAddress>

#include <netinet/in.h>
#include <sys/socket.h>

namespace {
constexpr const char* listenersVariable = "HUSHWELL_LISTENING_SOCKETS";

// Whether `fd` is a TCP socket that listens on `address` and `port`.
bool listensOn(int fd, const QHostAddress& address, quint16 port)
{
    int listening = 0;
    socklen_t size = sizeof(listening);
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
        return false;
    sockaddr_storage bound {};
    socklen_t length = sizeof(bound);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return false;
    QHostAddress boundAddress;
    quint16 boundPort = 0;
    if (bound.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&bound);
        boundAddress.setAddress(ntohl(in->sin_addr.s_addr));
        boundPort = ntohs(in->sin_port);
    } else if (bound.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&bound);
        boundAddress.setAddress(in6->sin6_addr.s6_addr);
        boundPort = ntohs(in6->sin6_port);
    } else {
        return false;
    }
    return boundAddress == address && boundPort == port;
}
} // namespace

HsSelfUpdate::HsSelfUpdate(HsServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_program(new HsProgramFile(this))
{
    connect(m_program, &HsProgramFile::replaced, this, &HsSelfUpdate::onReplaced);
}

void HsSelfUpdate::onReplaced()
{
    qDebug().noquote() << QStringLiteral("%1 was replaced; saving the rules and starting it").arg(m_program->path());
    // The new program reads the rules from the file: a change that is not on disk would be lost.
    if (!m_server->rulesStore()->saveBeforeStop()) {
        qDebug() << "The rules could not be saved; the new program starts later";
        return;
    }
    // So would the history's last reports; what is written reads back whole in the new program.
    m_server->history()->waitForWriter();
    QStringList descriptors;
    const QList<qintptr> listeners = m_server->listeningDescriptors();
    for (const qintptr fd : listeners) {
        if (HsProgramFile::setKeptOpen(int(fd), true))
            descriptors << QString::number(fd);
    }
    m_program->restart(m_server->singleInstanceLock(),
        { QStringLiteral("%1=%2").arg(QString::fromLatin1(listenersVariable), descriptors.join(QLatin1Char(','))) });
    for (const qintptr fd : listeners)
        HsProgramFile::setKeptOpen(int(fd), false);
}

int HsSelfUpdate::takeListener(const QHostAddress& address, quint16 port)
{
    // Read once: the variable goes at once, so that nothing started later sees it.
    static QList<int> handedOver = [] {
        QList<int> list;
        const QList<QByteArray> parts = qgetenv(listenersVariable).split(',');
        qunsetenv(listenersVariable);
        for (const QByteArray& part : parts) {
            bool ok = false;
            const int fd = part.toInt(&ok);
            if (ok && fd > 2)
                list << fd;
        }
        return list;
    }();
    for (qsizetype i = 0; i < handedOver.size(); ++i) {
        const int fd = handedOver.at(i);
        if (listensOn(fd, address, port)) {
            handedOver.removeAt(i);
            HsProgramFile::setKeptOpen(fd, false);
            return fd;
        }
    }
    return -1;
}
