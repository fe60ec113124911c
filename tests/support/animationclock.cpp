// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationclock.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
constexpr int frameMs = 16;
} // namespace

AnimationClock::AnimationClock(QObject* parent)
    : QAnimationDriver(parent)
    , m_frames(new QTimer(this))
{
    m_sinceInstall.start();
    m_frames->setTimerType(Qt::PreciseTimer);
    m_frames->setInterval(frameMs);
    connect(m_frames, &QTimer::timeout, this, &AnimationClock::advance);
    install();
    m_keepAlive.setStartValue(0.0);
    m_keepAlive.setEndValue(1.0);
    m_keepAlive.setDuration(1000);
    m_keepAlive.setLoopCount(-1);
}

AnimationClock::~AnimationClock()
{
    uninstall();
}

qint64 AnimationClock::elapsed() const
{
    // Measured from the driver's start, as Qt's animation timer expects.
    return isRunning() ? m_sinceStart.elapsed() + (m_skipped - m_skippedAtStart) : 0;
}

void AnimationClock::start()
{
    m_sinceStart.start();
    m_skippedAtStart = m_skipped;
    QAnimationDriver::start();
    m_frames->start();
}

void AnimationClock::stop()
{
    m_frames->stop();
    QAnimationDriver::stop();
}

void AnimationClock::skip(int ms)
{
    m_keepAlive.start();
    while (ms > 0) {
        const int step = qMin(ms, frameMs);
        m_skipped += step;
        ms -= step;
        advance();
        // A QML Timer's trigger arrives as a posted event. Nothing else is run, so no frame is
        // drawn for each step: the next turn of the event loop draws the outcome.
        QCoreApplication::sendPostedEvents();
    }
    m_keepAlive.stop();
}
