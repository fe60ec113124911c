// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// Keeps the log's growth bounded whatever the peers do: a line that comes again and again is
// written once, then counted (the count written when another line comes, and at least once a
// second while it goes on), and past a burst the log takes no more than a few KiB a second; the
// lines left out are counted and the count written before the next line that fits.
class HsLogLimiter {
public:
    static constexpr qint64 burstBytes = 256 * 1024;
    static constexpr qint64 bytesPerSecond = 4 * 1024;
    static constexpr qint64 repeatNoteMs = 1000;

    // What to write for `line` (ending with a line break) at `nowMs`, a steady clock: nothing, or
    // the line with the notes that belong before it.
    QByteArray pass(const QByteArray& line, qint64 nowMs);

private:
    void refill(qint64 nowMs);
    bool take(qint64 bytes);
    // The count of repeats of the last line, when there are any.
    QByteArray repeatNote(qint64 nowMs);

    QByteArray m_last;
    qint64 m_repeats = 0;
    qint64 m_lastNoteMs = 0;
    qint64 m_dropped = 0;
    qint64 m_milliTokens = burstBytes * 1000;
    qint64 m_refilledMs = -1;
};
