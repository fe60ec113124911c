// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// Sets the interval of the timer that `owner` names `name` (its objectName). A delay is asserted
// once where it is the point; elsewhere tests shorten it through this and only pay for what
// they assert. False when `owner` has no such timer.
inline bool shortenTimer(QObject* owner, const QString& name, int ms)
{
    auto* timer = owner ? owner->findChild<QTimer*>(name) : nullptr;
    if (!timer)
        return false;
    timer->setInterval(ms);
    return true;
}
