// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QStringList>

// The length of a block as hushwellctl takes it: "25m", "1h30m", "2h", "90" (minutes) or
// "until HH:MM" (the next such local time), within the Timer page's limits.
class HsCtlDuration {
public:
    HsCtlDuration() = delete;

    // The Timer page's shortest and longest block.
    static constexpr qint64 minSeconds = 60;
    static constexpr qint64 maxSeconds = 24 * 60 * 60;

    enum class Error { None, Form, TooShort, TooLong };
    struct Reading {
        qint64 end = 0; // UTC epoch seconds
        Error error = Error::None;
    };

    // The arguments after "block"; `now` is a local date and time.
    static Reading blockEnd(const QStringList& arguments, const QDateTime& now);
};
