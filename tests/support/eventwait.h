// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop until `done()` holds or `timeoutMs` have passed; true when it holds.
// Unlike QTest::qWaitFor, which sleeps 10 ms after every pass, it sleeps only while no event is
// pending, so an exchange of many small steps (a WebSocket handshake, a reply and its echo) takes
// as long as the steps themselves.
template <typename Done> bool waitUntil(Done done, int timeoutMs = 5000)
{
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the loop now and then, so that the deadline is seen without other events.
    QTimer tick;
    tick.start(10);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Sockets are let go with deleteLater; a nested loop does not run those deletions itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// Runs the event loop for `ms`, waking for every event.
inline void runEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    (void)waitUntil([&deadline] { return deadline.hasExpired(); }, ms + 1000);
}
