// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsclockwatch.h"

#include "hsclock.h"

#include <QDebug>

// Compares each reading of the clock in use with the one before it, so a change is reported by one
// check() only.
HsClockWatch::HsClockWatch()
    : m_lastReading(HsClock::current().utcSecs())
    , m_lastZone(HsClock::current().timeZone())
{ }

HsClockWatch::Change HsClockWatch::check()
{
    const HsClock& clock = HsClock::current();
    const qint64 now = clock.utcSecs();
    const QTimeZone zone = clock.timeZone();

    Change change;
    change.now = now;
    change.delta = now - m_lastReading;
    // The delta includes time that simply passed, so checks 61 seconds apart already count as a
    // jump; exactly 60, forward or back, does not.
    change.jumped = qAbs(change.delta) > jumpThreshold;
    change.zoneChanged = zone != m_lastZone;
    if (change.jumped)
        qDebug().noquote() << QStringLiteral("System time was changed: %1 seconds").arg(change.delta);
    if (change.zoneChanged)
        qDebug() << "System time zone was changed: from" << m_lastZone << "to" << zone;

    m_lastReading = now;
    m_lastZone = zone;
    return change;
}
