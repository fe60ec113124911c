#pragma once

#include <QDate>
#include <QTime>
#include <QTimeZone>

// Where both programs read "now". The schedule uses the local wall clock, end times and
// clock-jump detection use UTC epoch seconds; tests install a clock of their own.
class HsClock {
public:
    virtual ~HsClock();

    virtual qint64 utcSecs() const;
    virtual QDate localDate() const;
    virtual QTime localTime() const;
    virtual QTimeZone timeZone() const;

    // Seconds since local midnight, truncated.
    int localSecsOfDay() const { return localTime().msecsSinceStartOfDay() / 1000; }

    // The clock in use; the system clock unless a test replaced it.
    static const HsClock& current();
    // Not owned; nullptr restores the system clock.
    static void setCurrent(const HsClock* clock);
};
