// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// The server's log on its standard error, written so that it never waits and never grows
// without bound: the lines are the ones Qt would write, but a reader that stops reading (or has
// gone) costs log lines, never the event loop; lines that did not fit are counted, and the count
// is written before the next line that fits. Repeats and floods are held back by HsLogLimiter.
// When the log is the file the GUI gives a server it starts, the file is kept below a size: past
// it, it becomes the ".old" file and a new one begins.
class HsLogSink {
public:
    HsLogSink() = delete;

    static constexpr qint64 maxFileBytes = 1024 * 1024;

    // Sets up the non-waiting descriptor and installs the message handler.
    static void install();

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
