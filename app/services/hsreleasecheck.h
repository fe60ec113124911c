// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Asks the maker's server for the newest release number ("major.minor.patch") and says
// whether it is higher than the local one.
class HsReleaseCheck : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultTimeoutMs = 15000;

    explicit HsReleaseCheck(QObject* parent = nullptr);

    void check(const QUrl& url, const QString& currentVersion);

    // How long a request may take before timeout() is emitted and the request is given up.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

    // Whether `remote` (three dot-separated numbers) is higher than `local`.
    static bool isNewer(const QString& remote, const QString& local);

signals:
    void haveUpdate(QString version);
    void error();
    void timeout();

private:
    void onFinished(QNetworkReply* reply);

    QString m_currentVersion = QStringLiteral("0.0.0");
    QNetworkAccessManager* m_manager = nullptr;
    int m_timeoutMs = defaultTimeoutMs;
};
