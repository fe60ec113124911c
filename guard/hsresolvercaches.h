// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// Empties the caches of the name services that run on the machine, so that a changed hosts file
// counts at once: systemd-resolved's and nscd's. Each is asked by its own program, started
// directly with fixed arguments (no shell), and only while its service runs.
class HsResolverCaches : public QObject {
    Q_OBJECT

public:
    struct Cache {
        QString runsWhile; // a path that exists while the service runs (its socket)
        QString program; // absolute
        QStringList arguments;
    };
    static constexpr int timeoutMs = 10000;

    static QList<Cache> systemCaches();

    explicit HsResolverCaches(const QList<Cache>& caches = systemCaches(), QObject* parent = nullptr);

    // Starts the flush of every running cache; one asked for while a flush runs follows it.
    void flush();
    // For tests: caches of their own.
    void setCaches(const QList<Cache>& caches) { m_caches = caches; }

signals:
    // Every program of the last flush has ended (for tests).
    void flushed();

private:
    void start();
    void finished(QProcess* process);

    QList<Cache> m_caches;
    int m_running = 0;
    bool m_again = false;
};
