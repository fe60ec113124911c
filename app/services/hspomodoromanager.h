// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class HsConfig;
class QTimer;

// The pomodoro sequence: work periods (blocks held by the server, asked for through
// pomodoroStarted) separated by short breaks and, after every cycleCount-th one, a long break.
// Breaks are counted down here in whole minutes. The lengths and counts are kept in the settings.
class HsPomodoroManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int breakTime READ breakTime NOTIFY breakTimeChanged)
    Q_PROPERTY(bool isShortBreak READ isShortBreak NOTIFY isShortBreakChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(int dailyCount READ dailyCount NOTIFY dailyCountChanged)
    Q_PROPERTY(int cycleCount READ cycleCount NOTIFY cycleCountChanged)
    Q_PROPERTY(int shortBreak READ shortBreak NOTIFY shortBreakChanged)
    Q_PROPERTY(int longBreak READ longBreak NOTIFY longBreakChanged)

public:
    static constexpr int minuteMs = 60000;

    // Reads the lengths and counts from `config`, which keeps them and outlives the manager.
    explicit HsPomodoroManager(HsConfig* config, QObject* parent = nullptr);

    int breakTime() const { return m_breakTime; }
    bool isShortBreak() const { return m_isShortBreak; }
    int currentIndex() const { return m_currentIndex; }
    bool isActive() const { return m_isActive; }
    int duration() const { return m_duration; }
    int dailyCount() const { return m_dailyCount; }
    int cycleCount() const { return m_cycleCount; }
    int shortBreak() const { return m_shortBreak; }
    int longBreak() const { return m_longBreak; }

    // Seconds left of the running break (0 when none runs): the minutes of breakTime counted
    // by the minute timer, to the second.
    Q_INVOKABLE int breakSecondsLeft() const;

public slots:
    // start() begins a work period; start(false) reports that it ended.
    void start(bool isBlock = true);
    void skip();
    void reset();
    void savePomodoroSettings(int duration, int shortBreak, int longBreak, int dailyCount, int cycleCount);
    void onAppModeChanged();

signals:
    void breakTimeChanged(int breakTime);
    void isShortBreakChanged(bool isShortBreak);
    void currentIndexChanged(int currentIndex);
    void isActiveChanged(bool isActive);
    void durationChanged(int duration);
    void dailyCountChanged(int dailyCount);
    void cycleCountChanged(int cycleCount);
    void shortBreakChanged(int shortBreak);
    void longBreakChanged(int longBreak);
    void pomodoroStarted(int pomodoroDuration);
    void dailyCountFinished();

private:
    void onMinuteTick();
    void startWorkPeriod();

    bool set_breakTime(int breakTime);
    bool set_isShortBreak(bool isShortBreak);
    bool set_currentIndex(int currentIndex);
    bool set_isActive(bool isActive);
    bool set_duration(int duration);
    bool set_dailyCount(int dailyCount);
    bool set_cycleCount(int cycleCount);
    bool set_shortBreak(int shortBreak);
    bool set_longBreak(int longBreak);

    int m_breakTime = 0;
    bool m_isShortBreak = false;
    int m_currentIndex = 0;
    bool m_isActive = false;
    // Read from the settings by the constructor.
    int m_duration = 0;
    int m_dailyCount = 0;
    int m_cycleCount = 0;
    int m_shortBreak = 0;
    int m_longBreak = 0;
    HsConfig* m_config = nullptr;
    QTimer* m_timer = nullptr;
};
