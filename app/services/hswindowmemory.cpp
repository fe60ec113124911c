// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hswindowmemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <malloc.h>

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
}
