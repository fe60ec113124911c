// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssystemlayer.h"

#include "hsguardprotocol.h"
#include "hsproperty.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

HsSystemLayer::HsSystemLayer(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(socketPath)
{ }

bool HsSystemLayer::set_on(bool on)
{
    return HsProperty::set(this, m_on, on, &HsSystemLayer::onChanged);
}

void HsSystemLayer::check()
{
    // One question at a time; without the socket there is no layer.
    if (m_socket)
        return;
    if (!QFileInfo::exists(m_socketPath)) {
        set_on(false);
        return;
    }
    m_socket = new QLocalSocket(this);
    QLocalSocket* socket = m_socket;
    connect(socket, &QLocalSocket::connected, socket, [socket] { socket->write(HsGuardProtocol::statusRequest()); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine())
            return;
        const auto answer = HsGuardProtocol::readAnswer(socket->readLine(4096));
        finish(answer && answer->error.isEmpty() && answer->active);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this] { finish(false); });
    QTimer::singleShot(answerTimeoutMs, socket, [this] { finish(false); });
    socket->connectToServer(m_socketPath);
}

void HsSystemLayer::finish(bool on)
{
    if (!m_socket)
        return;
    // Let go on a later turn: this may run inside one of the socket's signals.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
    set_on(on);
}
