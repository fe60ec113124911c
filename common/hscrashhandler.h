// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

namespace google_breakpad {
class ExceptionHandler;
} // namespace google_breakpad

// The process's one crash reporter: writes a minidump into a folder when the program crashes.
// Breakpad's headers stay out of this one so that users of hushwell_common do not need them.
class HsCrashHandler {
public:
    static HsCrashHandler& instance();

    // Creates the folder when missing and installs the handler; a second call keeps the first handler.
    void installCrashHandler(const QString& folder);

    HsCrashHandler(const HsCrashHandler&) = delete;
    HsCrashHandler& operator=(const HsCrashHandler&) = delete;

private:
    HsCrashHandler();
    // Deleting the handler at exit gives the previous signal handlers back.
    ~HsCrashHandler();

    std::unique_ptr<google_breakpad::ExceptionHandler> m_handler;
};
