// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class HsRulesStore;
class QLocalSocket;
class QTimer;

// The server's word to hushwell-guard, strict mode's root service, where it runs: the hosts of the
// running block and its end, whenever either changes, and the end itself. The guard then holds the
// block in the hosts file by itself. Without the guard's socket nothing is sent; when the guard
// restarts, the link connects again and tells it once more.
class HsGuardLink : public QObject {
    Q_OBJECT

public:
    // How often the link looks for the guard while it is not connected.
    static constexpr int retryMs = 2000;
    // The guard takes an end at most a day ahead: a longer block is told again this often.
    static constexpr int renewMs = 3600 * 1000;
    // What a guard that reads nothing may leave unread before the link lets go.
    static constexpr qint64 maxUnsentBytes = 32 * 1024 * 1024;

    HsGuardLink(HsRulesStore* rules, const QString& socketPath, QObject* parent = nullptr);

    bool isConnected() const;

signals:
    // The guard answered a request (for tests): its error text, or empty.
    void answered(QString error);

private:
    void connectToGuard();
    void tell(bool again);
    void readAnswers();

    HsRulesStore* m_rules;
    QString m_socketPath;
    QLocalSocket* m_socket;
    QTimer* m_retryTimer;
    QTimer* m_renewTimer;
    // The request last sent on this connection.
    QByteArray m_told;
    QString m_lastError;
};
