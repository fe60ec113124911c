// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QVariantAnimation>

class QTimer;

// The clock of Qt Quick's animations and of QML's Timer: it keeps pace with the wall clock and,
// when a test asks, jumps ahead of it, so that a five-second pause is asserted without five
// seconds of waiting. Installs itself for its lifetime; reachable from QML as a context
// property where a test sets one.
class AnimationClock : public QAnimationDriver {
    Q_OBJECT

public:
    explicit AnimationClock(QObject* parent = nullptr);
    ~AnimationClock() override;

    // Animation time in ms since the clock started.
    Q_INVOKABLE double now() const { return double(m_sinceInstall.elapsed() + m_skipped); }
    // Moves every animation and QML timer on by `ms` at once, in frame-sized steps with the
    // posted events of each step delivered, as if that much time had passed.
    Q_INVOKABLE void skip(int ms);

    qint64 elapsed() const override;

protected:
    void start() override;
    void stop() override;

private:
    QElapsedTimer m_sinceInstall;
    QElapsedTimer m_sinceStart;
    qint64 m_skipped = 0;
    qint64 m_skippedAtStart = 0;
    QTimer* m_frames = nullptr;
    // Keeps the driver running while a skip steps it: Qt hands a run of pauses alone (a QML
    // Timer, a PauseAnimation) to a wall-clock timer of its own, which a skip would not move.
    QVariantAnimation m_keepAlive;
};
