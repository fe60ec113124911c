// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class HsServerLink;
class QTimer;

// Keeps a hushwell-server running for the GUI. At start, and whenever the link is down for a
// few seconds, a server is started detached (its output into the server log beside its lock)
// unless a process holds the server's lock already; a server that dies at once is tried again
// later and later. What it is doing is shown on the no-server screen: `starting` while a server
// it started has not been reached yet, `failure` (the server log's last line) once that server
// ended without the link coming up.
class HsServerKeeper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool starting READ starting NOTIFY startingChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)

public:
    static constexpr int firstDelayMs = 3000;
    static constexpr int longestDelayMs = 60000;
    // How often a started server is looked at until the link is up.
    static constexpr int watchMs = 250;
    // A server that runs this long without the link coming up is left to the screen's general
    // text (a firewall, another program on the port).
    static constexpr int startingMs = 15000;

    // With an empty `serverPath` the keeper starts nothing (scene harnesses).
    HsServerKeeper(HsServerLink* link, const QString& serverPath, QObject* parent);

    bool starting() const { return m_starting; }
    QString failure() const { return m_failure; }

    // The file the started server writes its output to.
    static QString logFile();

public slots:
    bool set_starting(bool starting);
    bool set_failure(const QString& failure);

signals:
    void startingChanged(bool starting);
    void failureChanged(const QString& failure);

private:
    void onConnectedChanged(bool connected);
    void onRetry();
    void onWatch();
    // Starts the server when no process holds its lock; true when it did (or tried).
    bool startIfFree();

    HsServerLink* m_link = nullptr;
    QString m_serverPath;
    QTimer* m_retryTimer = nullptr;
    QTimer* m_watchTimer = nullptr;
    int m_delayMs = firstDelayMs;
    qint64 m_pid = 0;
    int m_watchedMs = 0;
    bool m_starting = false;
    QString m_failure;
};
