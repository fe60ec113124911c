// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsreleasecheck.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>

namespace {
// Set on a reply given up after the time-out, so that its abort is not reported as an error.
constexpr char timedOutProperty[] = "hsTimedOut";
} // namespace

HsReleaseCheck::HsReleaseCheck(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &HsReleaseCheck::onFinished);
}

void HsReleaseCheck::check(const QUrl& url, const QString& currentVersion)
{
    m_currentVersion = currentVersion;
    // A second check while one is pending runs alongside it, each reply with its own timer.
    QNetworkReply* reply = m_manager->get(QNetworkRequest(url));

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(m_timeoutMs);
    connect(timer, &QTimer::timeout, this, [this, reply] {
        reply->setProperty(timedOutProperty, true);
        emit timeout();
        reply->abort();
    });
    timer->start();
}

void HsReleaseCheck::onFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (auto* timer = reply->findChild<QTimer*>())
        timer->stop();
    if (reply->property(timedOutProperty).toBool())
        return;
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "Update check failed:" << reply->errorString();
        emit error();
        return;
    }
    const QString version = QString::fromUtf8(reply->readAll());
    if (isNewer(version, m_currentVersion))
        emit haveUpdate(version);
}

bool HsReleaseCheck::isNewer(const QString& remote, const QString& local)
{
    const QStringList remoteParts = remote.split(QLatin1Char('.'));
    const QStringList localParts = local.split(QLatin1Char('.'));
    if (remoteParts.size() != 3 || localParts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        // Text that is not a number counts as 0; surrounding white space is allowed.
        const int remotePart = remoteParts.at(i).trimmed().toInt();
        const int localPart = localParts.at(i).trimmed().toInt();
        if (localPart < remotePart)
            return true;
        if (localPart > remotePart)
            return false;
    }
    return false;
}
