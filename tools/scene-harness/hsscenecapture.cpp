/*
 * Grabs a window once its picture has stopped changing, comparing frames about 100 ms apart while
 * a nested event loop keeps the scene running.
 */
#include "hsscenecapture.h"

#include <QElapsedTimer>
#include <QEventLoop>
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
    while (true) {
        wait(100);
        QImage picture = window->grabWindow();
        if (!last.isNull() && picture == last) {
            // Two matches in a row mean three equal frames; any change starts the count again.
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
