// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssceneclock.h"

// Serves a fixed moment as the current HsClock for as long as it lives. The moment is held both as
// UTC seconds and as local time in m_zone, and each setter recomputes one from the other.
HsSceneClock::HsSceneClock(QObject* parent)
    : QObject(parent)
    , m_zone(QTimeZone::utc())
{
    setLocalDateTime(QDateTime(QDate(2026, 3, 4), QTime(10, 15)));
    HsClock::setCurrent(this);
}

HsSceneClock::~HsSceneClock()
{
    HsClock::setCurrent(nullptr);
}

void HsSceneClock::setLocal(const QString& isoLocal)
{
    setLocalDateTime(QDateTime::fromString(isoLocal, Qt::ISODate));
}

void HsSceneClock::advance(int secs)
{
    m_utc += secs;
    m_local = QDateTime::fromSecsSinceEpoch(m_utc, m_zone);
}

void HsSceneClock::setLocalDateTime(const QDateTime& local)
{
    // The date and time are read in m_zone, whatever zone the argument carries.
    m_local = QDateTime(local.date(), local.time(), m_zone);
    m_utc = m_local.toSecsSinceEpoch();
}

void HsSceneClock::setZone(const QString& ianaId)
{
    m_zone = QTimeZone(ianaId.toUtf8());
    m_local = QDateTime::fromSecsSinceEpoch(m_utc, m_zone);
}
