// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsclock.h"

#include <QDateTime>

// A clock that stands still until the test moves it. Installs itself for its lifetime.
class FakeClock : public HsClock {
public:
    // Local wall clock at `local` in `zone`; UTC follows from it.
    explicit FakeClock(
        const QDateTime& local = QDateTime(QDate(2026, 3, 4), QTime(12, 0)), const QTimeZone& zone = QTimeZone("UTC"));
    ~FakeClock() override;

    qint64 utcSecs() const override { return m_utc; }
    QDateTime localDateTime() const override { return m_local; }
    QTimeZone timeZone() const override { return m_zone; }

    // Both clocks move by the same amount, as when the system clock is set.
    void advance(qint64 secs);
    // Only the wall clock moves to `local`; UTC moves along with it.
    void setLocal(const QDateTime& local);
    // A new zone: the wall clock changes, UTC does not.
    void setZone(const QTimeZone& zone);

private:
    qint64 m_utc = 0;
    QDateTime m_local;
    QTimeZone m_zone;
};
