// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class HsServerLink;
class HsConfig;

// What the Statistics page shows, read from the server's history file through a read-only
// connection of its own, and the history's two settings. The figures are computed here
// (HsHistoryFigures) and handed to the scene as one map of ready texts and numbers:
//   hasHistory, error, days: [{label, name, today, future, focusSeconds, focusText, focusShort
//   ("3:20"), focusName, attempts, attemptsName}], maxFocusSeconds, maxAttempts, focusText, attempts, earlyUnlocks,
//   streak, topSites: [{host, attempts}]
// The settings live in the GUI's settings file; the server is told them on every connection
// and change, and keeps them for the times the GUI does not run.
class HsStatistics : public QObject {
    Q_OBJECT
    // The last 30 days rather than this week (Monday to Sunday).
    Q_PROPERTY(bool lastThirtyDays READ lastThirtyDays WRITE set_lastThirtyDays NOTIFY lastThirtyDaysChanged)
    Q_PROPERTY(QVariantMap figures READ figures NOTIFY figuresChanged)
    // Whether anyone looks at the figures: only then do they follow the server's changes.
    Q_PROPERTY(bool watching READ watching WRITE set_watching NOTIFY watchingChanged)
    Q_PROPERTY(int keptDays READ keptDays WRITE set_keptDays NOTIFY keptDaysChanged)
    Q_PROPERTY(bool recordAttempts READ recordAttempts WRITE set_recordAttempts NOTIFY recordAttemptsChanged)

public:
    static constexpr int weekDays = 7;
    static constexpr int monthDays = 30;

    // `historyPath` lets tests and benches read a file of their own.
    HsStatistics(HsConfig* config, HsServerLink* link, QObject* parent = nullptr,
        const QString& historyPath = defaultHistoryPath());

    static QString defaultHistoryPath();

    bool lastThirtyDays() const { return m_lastThirtyDays; }
    QVariantMap figures() const { return m_figures; }
    bool watching() const { return m_watching; }
    int keptDays() const { return m_keptDays; }
    bool recordAttempts() const { return m_recordAttempts; }

public slots:
    bool set_lastThirtyDays(bool lastThirtyDays);
    bool set_watching(bool watching);
    bool set_keptDays(int keptDays);
    bool set_recordAttempts(bool recordAttempts);

    // Reads the figures anew.
    void refresh();
    // Writes both tables as CSV; an empty text, or what went wrong.
    QString exportCsv(const QUrl& file) const;
    // Asks the server to empty the history; the figures follow once it has.
    void clearHistory();

signals:
    void lastThirtyDaysChanged(bool lastThirtyDays);
    void figuresChanged(QVariantMap figures);
    void watchingChanged(bool watching);
    void keptDaysChanged(int keptDays);
    void recordAttemptsChanged(bool recordAttempts);
    // The server has emptied the history (the figures are read anew already).
    void historyCleared();

private:
    void sendSettings();
    void refreshWhileWatched();

    HsConfig* m_config;
    HsServerLink* m_link;
    QString m_historyPath;
    bool m_lastThirtyDays = false;
    bool m_watching = false;
    QVariantMap m_figures;
    int m_keptDays = 0;
    bool m_recordAttempts = true;
};
