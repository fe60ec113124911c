// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hspomodoromanager.h"

#include "hsconfig.h"
#include "hsproperty.h"

#include <QTimer>

#include <algorithm>

namespace {
// The cycle count divides the work-period number, so it is never below its minimum of 1.
int usableCycleCount(int cycleCount)
{
    return HsConfig::bounded(HsConfig::pomodoroCycleCountKey, cycleCount);
}
} // namespace

// The work periods themselves are not timed here: pomodoroStarted announces one with its length,
// and start(false) is the call that moves on to the break. The timer counts only breaks, in whole
// minutes. The fields are filled directly, without change signals, as nothing can be connected
// yet.
HsPomodoroManager::HsPomodoroManager(HsConfig* config, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_timer(new QTimer(this))
{
    m_duration = m_config->read(HsConfig::pomodoroDurationKey).toInt();
    m_dailyCount = m_config->read(HsConfig::pomodoroDailyCountKey).toInt();
    m_cycleCount = m_config->read(HsConfig::pomodoroCycleCountKey).toInt();
    m_shortBreak = m_config->read(HsConfig::pomodoroShortBreakKey).toInt();
    m_longBreak = m_config->read(HsConfig::pomodoroLongBreakKey).toInt();

    m_timer->setInterval(minuteMs);
    m_timer->setSingleShot(false);
    // A coarse timer may fire up to 5 % late, which the seconds shown of a break would show.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &HsPomodoroManager::onMinuteTick);
}

// True begins a work period, false follows one with a break or ends the day. A false call while no
// pomodoro is active is ignored, so a block ending on its own starts no break.
void HsPomodoroManager::start(bool isBlock)
{
    if (!isBlock && !m_isActive)
        return;
    set_isActive(true);
    if (isBlock) {
        set_breakTime(0);
        set_currentIndex(m_currentIndex + 1);
        emit pomodoroStarted(m_duration);
        return;
    }

    // The index was raised when the period began, so it is the number of the period just finished,
    // counted from 1. With a daily count of 8 and a cycle of 4, periods 1 to 3 and 5 to 7 get a
    // short break, 4 gets a long one, and 8 ends the day without a break.
    const int n = m_currentIndex;
    if (n < m_dailyCount) {
        // Bounded again at the division because set_cycleCount() applies no limit of its own, and
        // a count of 0 would divide by zero.
        if (n % usableCycleCount(m_cycleCount) != 0) {
            set_breakTime(m_shortBreak);
            set_isShortBreak(true);
        } else {
            set_breakTime(m_longBreak);
            set_isShortBreak(false);
        }
        m_timer->start();
    } else {
        // Emitted before the index is cleared, so a directly connected handler can still read how
        // many periods were done.
        emit dailyCountFinished();
        set_currentIndex(0);
        set_breakTime(0);
        set_isActive(false);
    }
}

int HsPomodoroManager::breakSecondsLeft() const
{
    if (m_breakTime <= 0)
        return 0;
    // Between setting the break time and starting the timer, listeners may already ask; they get
    // the full length, such as 300 for 5 minutes.
    if (!m_timer->isActive())
        return m_breakTime * 60;
    // The minute under way counts down with the timer; the ones after it are whole.
    const int thisMinuteMs = std::clamp(m_timer->remainingTime(), 0, minuteMs);
    // Rounds the current minute up to a whole second, so 0 is not shown while time remains. With 5
    // minutes left and 30500 ms to the next tick, this is 4 * 60 + 31 = 271. The clamp covers the
    // -1 that remainingTime() returns for an inactive timer.
    return (m_breakTime - 1) * 60 + (thisMinuteMs + 999) / 1000;
}

void HsPomodoroManager::onMinuteTick()
{
    set_breakTime(m_breakTime - 1);
    // A break stored as 0 minutes or less ends at the first tick instead of counting on forever.
    if (m_breakTime > 0)
        return;
    m_timer->stop();
    set_breakTime(0);
    startWorkPeriod();
}

// Stopping the timer matters: left running, it would tick into the new work period and start yet
// another one.
void HsPomodoroManager::skip()
{
    m_timer->stop();
    set_breakTime(0);
    startWorkPeriod();
}

// Leaves the timer and break time alone; both callers clear them first. The index goes up before
// the signal, so handlers see the number of the period that is starting.
void HsPomodoroManager::startWorkPeriod()
{
    set_isActive(true);
    set_currentIndex(m_currentIndex + 1);
    emit pomodoroStarted(m_duration);
}

void HsPomodoroManager::reset()
{
    m_timer->stop();
    set_currentIndex(0);
    set_breakTime(0);
    set_isActive(false);
}

void HsPomodoroManager::savePomodoroSettings(
    int duration, int shortBreak, int longBreak, int dailyCount, int cycleCount)
{
    // Bounded before anything is stored, so the settings file and the live value agree.
    cycleCount = usableCycleCount(cycleCount);
    m_config->write(HsConfig::pomodoroDurationKey, duration);
    m_config->write(HsConfig::pomodoroDailyCountKey, dailyCount);
    m_config->write(HsConfig::pomodoroCycleCountKey, cycleCount);
    m_config->write(HsConfig::pomodoroShortBreakKey, shortBreak);
    m_config->write(HsConfig::pomodoroLongBreakKey, longBreak);

    set_duration(duration);
    set_dailyCount(dailyCount);
    set_cycleCount(cycleCount);
    set_shortBreak(shortBreak);
    set_longBreak(longBreak);

    // The new values take effect from a fresh count: a running break is dropped and the next work
    // period is number 1.
    reset();
}

// Ends only the break. The index and the active state stay, so the day's count can go on from
// where it was, and no work period is started.
void HsPomodoroManager::onAppModeChanged()
{
    if (!m_isActive)
        return;
    set_breakTime(0);
    m_timer->stop();
}

// This setter and those below pass the field and its change signal to HsProperty::set together.
// After construction, change the fields through them, or listeners are not told.
bool HsPomodoroManager::set_breakTime(int breakTime)
{
    return HsProperty::set(this, m_breakTime, breakTime, &HsPomodoroManager::breakTimeChanged);
}

bool HsPomodoroManager::set_isShortBreak(bool isShortBreak)
{
    return HsProperty::set(this, m_isShortBreak, isShortBreak, &HsPomodoroManager::isShortBreakChanged);
}

bool HsPomodoroManager::set_currentIndex(int currentIndex)
{
    return HsProperty::set(this, m_currentIndex, currentIndex, &HsPomodoroManager::currentIndexChanged);
}

bool HsPomodoroManager::set_isActive(bool isActive)
{
    return HsProperty::set(this, m_isActive, isActive, &HsPomodoroManager::isActiveChanged);
}

bool HsPomodoroManager::set_duration(int duration)
{
    return HsProperty::set(this, m_duration, duration, &HsPomodoroManager::durationChanged);
}

bool HsPomodoroManager::set_dailyCount(int dailyCount)
{
    return HsProperty::set(this, m_dailyCount, dailyCount, &HsPomodoroManager::dailyCountChanged);
}

bool HsPomodoroManager::set_cycleCount(int cycleCount)
{
    return HsProperty::set(this, m_cycleCount, cycleCount, &HsPomodoroManager::cycleCountChanged);
}

bool HsPomodoroManager::set_shortBreak(int shortBreak)
{
    return HsProperty::set(this, m_shortBreak, shortBreak, &HsPomodoroManager::shortBreakChanged);
}

bool HsPomodoroManager::set_longBreak(int longBreak)
{
    return HsProperty::set(this, m_longBreak, longBreak, &HsPomodoroManager::longBreakChanged);
}
