// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class HsGuard;

// Strict mode's guard for tests and scenes: its own logic in-process, listening where the GUI
// looks for it (HUSHWELL_GUARD_SOCKET, which the tests point into their own folders), with a
// hosts file and a state file of its own.
class StandInGuard : public QObject {
    Q_OBJECT

public:
    explicit StandInGuard(QObject* parent = nullptr);
    ~StandInGuard() override;

    // Starts, or stops, the guard; false when it could not start.
    Q_INVOKABLE bool setOn(bool on);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<HsGuard> m_guard;
};
