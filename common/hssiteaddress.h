// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The rule every entry of the site list passes, wherever it comes from: a row typed in the
// GUI, a line of an imported file, an argument of hushwellctl.
class HsSiteAddress {
public:
    HsSiteAddress() = delete;

    // An optional http/https/ftp scheme, a host name of at least two labels whose last two have
    // two characters or more, and an optional path.
    static bool isValid(const QString& address);
};
