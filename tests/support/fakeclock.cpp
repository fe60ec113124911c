// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakeclock.h"

// Keeps a UTC second count and a local reading of the same moment in one zone, and serves as the
// current HsClock until its destructor clears that.
FakeClock::FakeClock(const QDateTime& local, const QTimeZone& zone)
    : m_zone(zone)
{
    setLocal(local);
    HsClock::setCurrent(this);
}

FakeClock::~FakeClock()
{
    HsClock::setCurrent(nullptr);
}

void FakeClock::advance(qint64 secs)
{
    m_utc += secs;
    m_local = QDateTime::fromSecsSinceEpoch(m_utc, m_zone);
}

void FakeClock::setLocal(const QDateTime& local)
{
    // Only the date and time of the argument count; its own zone is ignored.
    const QDateTime inZone(local.date(), local.time(), m_zone);
    m_utc = inZone.toSecsSinceEpoch();
    m_local = inZone;
}

void FakeClock::setZone(const QTimeZone& zone)
{
    m_zone = zone;
    m_local = QDateTime::fromSecsSinceEpoch(m_utc, m_zone);
}
