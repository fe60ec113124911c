/*
 * Runs the cycle of work periods and breaks. start(true) opens a work period and emits
 * pomodoroStarted, which HsInitManager answers by sending a block. When that block ends,
 * start(false) begins a break or, after the day's last period, finishes the session. The minute
 * timer counts the break down and then opens the next work period itself, as skip does early.
 * m_currentIndex is the number of work periods begun, and a break leaves it unchanged.
 */
#include "hspomodoromanager.h"

#include "hsconfig.h"
#include "hsconstants.h"

#include <QTimer>

#include <algorithm>

namespace {
// The cycle count divides the work-period number, so it is never below 1.
int usableCycleCount(int cycleCount)
{
    return std::max(1, cycleCount);
}
} // namespace

HsPomodoroManager::HsPomodoroManager(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    const HsConfig* config = HsConfig::instance();
    // Durations and breaks are in minutes; the second argument is the value for a setting not
    // stored yet.
    m_duration = config->readValue(HsConstants::pomodoroDurationKey, 25).toInt();
    m_dailyCount = config->readValue(HsConstants::pomodoroDailyCountKey, 16).toInt();
    m_cycleCount = usableCycleCount(config->readValue(HsConstants::pomodoroCycleCountKey, 4).toInt());
    m_shortBreak = config->readValue(HsConstants::pomodoroShortBreakKey, 5).toInt();
    m_longBreak = config->readValue(HsConstants::pomodoroLongBreakKey, 30).toInt();

    m_timer->setInterval(minuteMs);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &HsPomodoroManager::onMinuteTick);
}

// `isBlock` true begins a work period, false means that one has just ended.
void HsPomodoroManager::start(bool isBlock)
{
    // A block that ends with no session active must not start a break.
    if (!isBlock && !m_isActive)
        return;
    setIsActive(true);
    if (isBlock) {
        setBreakTime(0);
        setCurrentIndex(m_currentIndex + 1);
        emit pomodoroStarted(m_duration);
        return;
    }

    const int n = m_currentIndex;
    if (n < m_dailyCount) {
        // The break after period n is long when n is a multiple of the cycle count. With 4 per
        // cycle and 16 a day, periods 1 to 3 get a short break and 4 a long one, as do 8 and 12.
        // Period 16 fails the test above, so it ends the day without a break.
        if (n % usableCycleCount(m_cycleCount) != 0) {
            setBreakTime(m_shortBreak);
            setIsShortBreak(true);
        } else {
            setBreakTime(m_longBreak);
            setIsShortBreak(false);
        }
        m_timer->start();
    } else {
        // Emitted before the index is cleared, so a directly connected slot can still read the
        // final count.
        emit dailyCountFinished();
        setCurrentIndex(0);
        setBreakTime(0);
        setIsActive(false);
    }
}

void HsPomodoroManager::onMinuteTick()
{
    // A break of 5 shows 4, 3, 2, 1 and 0, and the work period starts at the fifth tick. A stored
    // 0 drops to -1 here, and setBreakTime(0) below brings it back to 0.
    m_breakTime -= 1;
    emit breakTimeChanged(m_breakTime);
    // A break stored as 0 minutes or less ends at the first tick instead of counting on forever.
    if (m_breakTime > 0)
        return;
    m_timer->stop();
    setBreakTime(0);
    startWorkPeriod();
}

void HsPomodoroManager::skip()
{
    // The timer has to stop first, or it would keep ticking into the work period and open another
    // one.
    m_timer->stop();
    setBreakTime(0);
    startWorkPeriod();
}

void HsPomodoroManager::startWorkPeriod()
{
    setIsActive(true);
    setCurrentIndex(m_currentIndex + 1);
    emit pomodoroStarted(m_duration);
}

void HsPomodoroManager::reset()
{
    m_timer->stop();
    setCurrentIndex(0);
    setBreakTime(0);
    setIsActive(false);
}

void HsPomodoroManager::savePomodoroSettings(
    int duration, int shortBreak, int longBreak, int dailyCount, int cycleCount)
{
    // Clamped before saving, so that the stored value and the member agree: 0 becomes 1, which
    // makes every break a long one.
    cycleCount = usableCycleCount(cycleCount);
    HsConfig* config = HsConfig::instance();
    config->writeValue(HsConstants::pomodoroDurationKey, duration);
    config->writeValue(HsConstants::pomodoroDailyCountKey, dailyCount);
    config->writeValue(HsConstants::pomodoroCycleCountKey, cycleCount);
    config->writeValue(HsConstants::pomodoroShortBreakKey, shortBreak);
    config->writeValue(HsConstants::pomodoroLongBreakKey, longBreak);

    setDuration(duration);
    setDailyCount(dailyCount);
    setCycleCount(cycleCount);
    setShortBreak(shortBreak);
    setLongBreak(longBreak);

    // The current index was counted under the old settings, so the session ends and counting
    // restarts from 0.
    reset();
}

// Cancels a running break without opening the next work period. The index and the active flag keep
// their values.
void HsPomodoroManager::onAppModeChanged()
{
    if (!m_isActive)
        return;
    setBreakTime(0);
    m_timer->stop();
}

// Generates setters that emit when the value really changes and return whether it did.
#define HS_POMODORO_SETTER(Name, member, Type, signal)                                                                 \
    bool HsPomodoroManager::set##Name(Type value)                                                                      \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return false;                                                                                              \
        member = value;                                                                                                \
        emit signal(member);                                                                                           \
        return true;                                                                                                   \
    }

HS_POMODORO_SETTER(BreakTime, m_breakTime, int, breakTimeChanged)
HS_POMODORO_SETTER(IsShortBreak, m_isShortBreak, bool, isShortBreakChanged)
HS_POMODORO_SETTER(CurrentIndex, m_currentIndex, int, currentIndexChanged)
HS_POMODORO_SETTER(IsActive, m_isActive, bool, isActiveChanged)
HS_POMODORO_SETTER(Duration, m_duration, int, durationChanged)
HS_POMODORO_SETTER(DailyCount, m_dailyCount, int, dailyCountChanged)
HS_POMODORO_SETTER(CycleCount, m_cycleCount, int, cycleCountChanged)
HS_POMODORO_SETTER(ShortBreak, m_shortBreak, int, shortBreakChanged)
HS_POMODORO_SETTER(LongBreak, m_longBreak, int, longBreakChanged)

#undef HS_POMODORO_SETTER
