// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QQmlEngine;
class QTimer;

// Keeps what the program holds while its windows are hidden small: it spends its day in the
// tray. Every Qt Quick window lets its scene graph and its graphics context go when it hides
// (they are made again when it shows); a little after a window has hidden, the engine drops the
// scenes no window uses any more (a closed settings window), and the heap freed by all this is
// handed back to the system; with no window shown, so are the pages of code and data files
// that it alone maps.
class HsWindowMemory : public QObject {
    Q_OBJECT

public:
    static constexpr int trimDelayMs = 1500;
    // glibc's own default, kept fixed.
    static constexpr int trimThresholdBytes = 128 * 1024;

    HsWindowMemory(QQmlEngine* engine, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trim();

    QQmlEngine* m_engine = nullptr;
    QTimer* m_trimTimer = nullptr;
};
