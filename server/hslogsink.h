// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// The server's log on its standard error, written so that it never waits: the lines are the
// ones Qt would write, but a reader that stops reading (or has gone) costs log lines, never the
// event loop. Lines that did not fit are counted, and the count is written before the next line
// that fits.
class HsLogSink {
public:
    HsLogSink() = delete;

    // Sets up the non-waiting descriptor and installs the message handler.
    static void install();

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
