// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsclock.h"

#include <QDateTime>

namespace {
const HsClock systemClock;
// Null stands for systemClock. current() chooses on each call, so an installed clock must live
// until it is replaced, and a reference fetched earlier still points at the clock of that moment.
const HsClock* installed = nullptr;
} // namespace

HsClock::~HsClock() = default;

qint64 HsClock::utcSecs() const
{
    return QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
}

QDateTime HsClock::localDateTime() const
{
    return QDateTime::currentDateTime();
}

QTimeZone HsClock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

const HsClock& HsClock::current()
{
    return installed ? *installed : systemClock;
}

void HsClock::setCurrent(const HsClock* clock)
{
    installed = clock;
}
