// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// The application mode as it travels on the wire and sits in the rules file.
class HsAppModeClass {
    Q_GADGET

public:
    enum Enum {
        Manual = 0,
        Schedule = 1,
        Pomodoro = 2,
    };
    Q_ENUM(Enum)

    HsAppModeClass() = delete;
};

Q_DECLARE_METATYPE(HsAppModeClass::Enum)
