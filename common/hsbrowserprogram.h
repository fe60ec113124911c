// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The browsers of the browser table told by their programs, as a running process shows its own
// (/proc/<pid>/exe): the GUI looks for browsers that run without the extension, the server for the
// browser behind a connection.
namespace HsBrowserProgram {

// The word the server uses for the browser whose program `executable` is ("chrome", "chromium",
// "firefox", "opera", "yandex", "vivaldi", "edge"), or empty for any other program.
QString browserKey(const QString& executable);

} // namespace HsBrowserProgram
