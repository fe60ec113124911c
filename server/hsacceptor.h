// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QHostAddress;
class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

// Accepts the connections of one listening TCP socket. When accepting fails (most often because
// the process is out of descriptors) it pauses and tries again shortly, instead of trying again at
// once for ever: Qt's own accept loop spins on that error without reporting it.
class HsAcceptor : public QObject {
    Q_OBJECT

public:
    static constexpr int retryMs = 500;

    explicit HsAcceptor(QObject* parent);

    bool listen(const QHostAddress& address, quint16 port);
    // Accepts on `descriptor`, a socket that listens already (handed over by the program before).
    bool adopt(qintptr descriptor);
    qintptr socketDescriptor() const;
    quint16 serverPort() const;
    QString errorString() const;

signals:
    // A new connection, with low delay set; the receiver takes it over.
    void accepted(QTcpSocket* socket);

private:
    void watch();
    void acceptPending();

    QTcpServer* m_server = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    // Logged once per run of failures.
    bool m_failing = false;
};
