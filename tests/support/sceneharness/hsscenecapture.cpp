// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsscenecapture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace HsSceneCapture {

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QImage grabSettled(QQuickWindow* window, int maxMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QImage last;
    int sameInARow = 0;
    // A window that a scene lets go while it is being waited for ends the wait.
    const QPointer<QQuickWindow> alive(window);
    while (true) {
        wait(100);
        if (!alive)
            return last;
        QImage picture = window->grabWindow();
        if (!last.isNull() && picture == last) {
            if (++sameInARow >= 2)
                return picture;
        } else {
            sameInARow = 0;
            last = picture;
        }
        if (elapsed.elapsed() >= maxMs)
            return last;
    }
}

} // namespace HsSceneCapture
