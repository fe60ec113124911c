// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsclock.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>

// A clock that stands still until a scene moves it, reachable from QML as "sceneClock".
// Installs itself for its lifetime.
class HsSceneClock : public QObject, public HsClock {
    Q_OBJECT

public:
    // Wednesday 2026-03-04 10:15 in UTC.
    explicit HsSceneClock(QObject* parent = nullptr);
    ~HsSceneClock() override;

    qint64 utcSecs() const override { return m_utc; }
    QDateTime localDateTime() const override { return m_local; }
    QTimeZone timeZone() const override { return m_zone; }

    // "yyyy-MM-ddTHH:mm:ss", local time in the clock's zone.
    Q_INVOKABLE void setLocal(const QString& isoLocal);
    Q_INVOKABLE void advance(int secs);
    // Another zone by its IANA name: the wall clock moves, UTC stays.
    Q_INVOKABLE void setZone(const QString& ianaId);

private:
    void setLocalDateTime(const QDateTime& local);

    QTimeZone m_zone;
    QDateTime m_local;
    qint64 m_utc = 0;
};
