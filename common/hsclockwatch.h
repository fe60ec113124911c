// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTimeZone>

// Watches the wall clock between two readings for what both programs call a clock change: a jump
// of more than a minute (the clock was set, or the machine slept) or a new system time zone.
class HsClockWatch {
public:
    static constexpr qint64 jumpThreshold = 60;

    struct Change {
        qint64 now = 0; // this reading, UTC epoch seconds
        qint64 delta = 0; // UTC seconds since the previous reading, negative when the clock went back
        bool jumped = false;
        bool zoneChanged = false;
    };

    // Takes the first reading from the clock in use.
    HsClockWatch();

    // Reads the clock again, logs a jump and a zone change, and keeps this reading for the next call.
    Change check();

private:
    qint64 m_lastReading = 0;
    QTimeZone m_lastZone;
};
