// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

// One per-user autostart entry, known by its name. Its presence is the state: writing creates
// or overwrites it, removing deletes it. Failures are reported by the results only.
class HsAutostart {
public:
    virtual ~HsAutostart();

    virtual bool exists() const = 0;
    // The program the entry starts; empty when there is no entry or it names none.
    virtual QString executablePath() const = 0;
    // Whether the entry is exactly what write(executablePath) writes: one written by an older
    // version, or for another program, is not.
    virtual bool isWrittenFor(const QString& executablePath) const = 0;
    virtual bool write(const QString& executablePath) = 0;
    virtual bool remove() = 0;

    // The platform's entry named `name`; `hidden` keeps it out of the desktop's menus
    // (for the window-less server).
    static std::unique_ptr<HsAutostart> create(const QString& name, bool hidden = false);
};
