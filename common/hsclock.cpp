#include "hsclock.h"

#include <QDateTime>

namespace {
const HsClock systemClock;
const HsClock* installed = nullptr;
} // namespace

HsClock::~HsClock() = default;

qint64 HsClock::utcSecs() const
{
    return QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
}

QDate HsClock::localDate() const
{
    return QDate::currentDate();
}

QTime HsClock::localTime() const
{
    return QTime::currentTime();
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
