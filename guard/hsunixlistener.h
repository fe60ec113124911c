// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class HsUnixPeer;
class QSocketNotifier;

// The guard's listening Unix stream socket, without Qt Network: one made at a path, open to every
// local user, or one a service manager passed. Hands out each connection as an HsUnixPeer.
class HsUnixListener : public QObject {
    Q_OBJECT

public:
    explicit HsUnixListener(QObject* parent = nullptr);
    ~HsUnixListener() override;

    // Listens on `path` (mode 0666), unless another process listens there.
    bool listen(const QString& path);
    // Listens on a socket that is already bound and listening.
    bool adopt(int fd);
    QString errorString() const { return m_error; }

signals:
    // The peer is a child of the listener until the receiver takes it.
    void newPeer(HsUnixPeer* peer);

private:
    bool watch(int fd);
    void accept();

    int m_fd = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier* m_notifier = nullptr;
};
