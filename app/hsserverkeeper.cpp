#include "hsserverkeeper.h"

#include "hsclientmanager.h"
#include "hsprivatefiles.h"

#include <QDebug>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

HsServerKeeper::HsServerKeeper(HsClientManager* link, const QString& serverPath, QObject* parent)
    : QObject(parent)
    , m_link(link)
    , m_serverPath(serverPath)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("serverRestartTimer"));
    m_timer->setSingleShot(true);
    connect(m_link, &HsClientManager::connectedChanged, this, &HsServerKeeper::onConnectedChanged);
    connect(m_timer, &QTimer::timeout, this, &HsServerKeeper::onTimeout);
}

void HsServerKeeper::onConnectedChanged(bool connected)
{
    if (connected) {
        m_wasConnected = true;
        m_delayMs = firstDelayMs;
        m_timer->stop();
    } else if (m_wasConnected) {
        m_timer->start(m_delayMs);
    }
}

void HsServerKeeper::onTimeout()
{
    if (m_link->connected())
        return;
    // A server that holds its lock is alive, perhaps still starting: it is left to come up.
    QLockFile lock(HsPrivateFiles::serverLockFile());
    if (!lock.tryLock(0)) {
        m_timer->start(m_delayMs);
        return;
    }
    lock.unlock();
    qDebug() << "Server connection lost; starting" << m_serverPath;
    if (!QProcess::startDetached(m_serverPath, {}))
        qDebug() << "Could not start" << m_serverPath;
    // A server that dies at once is not started again every few seconds.
    m_delayMs = qMin(2 * m_delayMs, longestDelayMs);
    m_timer->start(m_delayMs);
}
