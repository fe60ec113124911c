// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

class QQuickWindow;

namespace HsSceneCapture {

// The window's picture once it has stopped changing (fades, ripples and images loading have
// settled): the same picture three times in a row, 100 ms apart. A scene that keeps moving is
// taken as it is after `maxMs`.
QImage grabSettled(QQuickWindow* window, int maxMs = 3000);

// Runs the event loop for `ms`.
void wait(int ms);

} // namespace HsSceneCapture
