// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// The application mode as it travels on the wire and sits in the rules file. A namespace, so
// that QML sees the enumeration as the values of a type name (HsAppMode) and nothing to create.
namespace HsAppModeClass {
Q_NAMESPACE

enum Enum {
    Manual = 0,
    Schedule = 1,
    Pomodoro = 2,
};
Q_ENUM_NS(Enum)
} // namespace HsAppModeClass

Q_DECLARE_METATYPE(HsAppModeClass::Enum)
