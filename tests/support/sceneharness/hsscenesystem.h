// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsbrowsertable.h"

#include <QList>
#include <QObject>
#include <QTemporaryDir>

class StandInGuard;

// The machine as the scenes see it ("sceneSystem" in QML), the same on every machine: a folder
// stands in for the system's root, with Chromium and Firefox installed and no extension in them;
// a scene may add what the strict package brings, its policies and its guard.
class HsSceneSystem : public QObject {
    Q_OBJECT

public:
    explicit HsSceneSystem(QObject* parent = nullptr);
    ~HsSceneSystem() override;

    // The platform's browser table below the stand-in root; the user's own folders stay where
    // the environment puts them.
    QList<HsBrowserEntry> browsers() const;

    // Lays, or takes away, the policies that keep the extension in Chromium and Firefox.
    Q_INVOKABLE bool setStrictMode(bool on);
    // Starts, or stops, strict mode's guard where the GUI looks for it (StandInGuard).
    Q_INVOKABLE bool setSystemLayer(bool on);

private:
    QTemporaryDir m_root;
    StandInGuard* m_guard = nullptr;
};
