#pragma once

#include <QObject>
#include <QString>

class HsClientManager;
class QTimer;

// Brings hushwell-server back when it dies while the GUI runs. Once the link to a server that had
// been reached has been down for a few seconds and no process holds the server's lock, the server
// is started again, detached as at first run; further tries wait longer each time.
class HsServerKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr int firstDelayMs = 3000;
    static constexpr int longestDelayMs = 60000;

    HsServerKeeper(HsClientManager* link, const QString& serverPath, QObject* parent);

private:
    void onConnectedChanged(bool connected);
    void onTimeout();

    HsClientManager* m_link = nullptr;
    QString m_serverPath;
    QTimer* m_timer = nullptr;
    int m_delayMs = firstDelayMs;
    // A server the GUI never reached is the session's business (its autostart entry), not ours.
    bool m_wasConnected = false;
};
