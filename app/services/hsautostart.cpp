// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsautostart.h"

#include "hsxdgautostart.h"

// Gives callers sole ownership of an XDG autostart entry, seen only through the abstract
// interface.
HsAutostart::~HsAutostart() = default;

std::unique_ptr<HsAutostart> HsAutostart::create(const QString& name, bool hidden)
{
    return std::make_unique<HsXdgAutostart>(name, hidden);
}
