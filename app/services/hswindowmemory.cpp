// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hswindowmemory.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <malloc.h>
#include <sys/mman.h>

namespace {

bool anyWindowShown()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
        [](const QWindow* window) { return window->isVisible() && qobject_cast<const QQuickWindow*>(window); });
}

// Hands back the pages of code and read-only data that this process alone maps, as the system
// does on its own for a minimised window elsewhere: in the tray almost none of them are used,
// and those the waiting program does use are read back in at their first use. Pages that other
// programs map too, and written ones, stay.
void pageOutReadOnlyFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // start-end perms offset device inode path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1).contains('w') || !fields.at(5).startsWith('/')
            || fields.at(5).startsWith("/memfd:"))
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        bool startRead = false;
        bool endRead = false;
        const quintptr start = range.value(0).toULongLong(&startRead, 16);
        const quintptr end = range.value(1).toULongLong(&endRead, 16);
        if (startRead && endRead && end > start)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
    }
}

} // namespace

HsWindowMemory::HsWindowMemory(QQmlEngine* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_trimTimer(new QTimer(this))
{
    m_trimTimer->setObjectName(QStringLiteral("trimTimer"));
    m_trimTimer->setSingleShot(true);
    m_trimTimer->setInterval(trimDelayMs);
    // The render loop frees a hidden window's resources on its own schedule, and a window let go
    // from a scene is deleted later still: the heap is trimmed once all that is over.
    connect(m_trimTimer, &QTimer::timeout, this, &HsWindowMemory::trim);
    QCoreApplication::instance()->installEventFilter(this);
    // A fixed threshold, not the one glibc raises after every large block freed: the arenas of
    // the render threads then give their free top back as it is freed too, which malloc_trim()
    // leaves alone.
    mallopt(M_TRIM_THRESHOLD, trimThresholdBytes);
}

bool HsWindowMemory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
            // Set before the first frame, and again for windows made later (the settings
            // window is made each time it opens).
            window->setPersistentGraphics(false);
            window->setPersistentSceneGraph(false);
            if (event->type() == QEvent::Hide)
                m_trimTimer->start();
        }
    }
    return QObject::eventFilter(watched, event);
}

void HsWindowMemory::trim()
{
    if (m_engine) {
        m_engine->collectGarbage();
        m_engine->trimComponentCache();
    }
    malloc_trim(0);
    if (!anyWindowShown())
        pageOutReadOnlyFiles();
}
