// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a browser is built on. It decides where a profile keeps the extension, which policies
// lock it and which steps install it by hand.
enum class HsBrowserKind {
    // Chromium and the browsers made from it (Google Chrome, Opera, Vivaldi, ...).
    Chromium,
    Firefox,
};
