// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsprogramupdate.h"

#include "hsprogramfile.h"
#include "hsproperty.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

HsProgramUpdate::HsProgramUpdate(bool follow, QObject* parent)
    : QObject(parent)
    , m_hiddenTimer(new QTimer(this))
    , m_startsHidden(qEnvironmentVariableIsSet(hiddenVariable))
{
    // Read once; the programs this one starts (the server) do not inherit it.
    qunsetenv(hiddenVariable);
    m_hiddenTimer->setInterval(hiddenCheckMs);
    connect(m_hiddenTimer, &QTimer::timeout, this, [this] {
        if (windowsHidden())
            restartNow(true);
    });
    if (follow) {
        m_program = new HsProgramFile(this);
        connect(m_program, &HsProgramFile::replaced, this, &HsProgramUpdate::onReplaced);
    }
}

bool HsProgramUpdate::set_pending(bool pending)
{
    return HsProperty::set(this, m_pending, pending, &HsProgramUpdate::pendingChanged);
}

bool HsProgramUpdate::windowsHidden()
{
    // The scenes' windows; the tray icon and its menu are windows of another kind.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::none_of(windows.cbegin(), windows.cend(),
        [](const QWindow* window) { return qobject_cast<const QQuickWindow*>(window) && window->isVisible(); });
}

void HsProgramUpdate::onReplaced()
{
    if (windowsHidden()) {
        restartNow(true);
        return;
    }
    set_pending(true);
    m_hiddenTimer->start();
}

void HsProgramUpdate::restart()
{
    restartNow(windowsHidden());
}

void HsProgramUpdate::restartNow(bool hidden)
{
    if (!m_program)
        return;
    QStringList environment;
    if (hidden)
        environment << QStringLiteral("%1=1").arg(QString::fromLatin1(hiddenVariable));
    // Every setting is on disk already: each change is written when it is made.
    m_program->restart(m_lock, environment);
    // Still here: the new file could not be started; the offer stays, and so does this program.
    m_hiddenTimer->stop();
}
