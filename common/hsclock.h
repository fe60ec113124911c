// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

// Where both programs read "now". The schedule uses the local wall clock, end times and
// clock-jump detection use UTC epoch seconds; tests install a clock of their own.
class HsClock {
public:
    virtual ~HsClock();

    virtual qint64 utcSecs() const;
    // One reading of the wall clock: date and time taken apart could straddle midnight.
    virtual QDateTime localDateTime() const;
    virtual QTimeZone timeZone() const;

    QDate localDate() const { return localDateTime().date(); }
    QTime localTime() const { return localDateTime().time(); }
    // Seconds since local midnight, truncated.
    static int secsOfDay(const QDateTime& local) { return local.time().msecsSinceStartOfDay() / 1000; }
    int localSecsOfDay() const { return secsOfDay(localDateTime()); }

    // The clock in use; the system clock unless a test replaced it.
    static const HsClock& current();
    // Not owned; nullptr restores the system clock.
    static void setCurrent(const HsClock* clock);
};
