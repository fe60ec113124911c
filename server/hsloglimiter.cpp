// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsloglimiter.h"

#include <utility>

QByteArray HsLogLimiter::pass(const QByteArray& line, qint64 nowMs)
{
    refill(nowMs);
    if (!m_last.isEmpty() && line == m_last) {
        ++m_repeats;
        return nowMs - m_lastNoteMs >= repeatNoteMs ? repeatNote(nowMs) : QByteArray();
    }
    QByteArray out = repeatNote(nowMs);
    m_last.clear();
    if (!take(line.size())) {
        ++m_dropped;
        return out;
    }
    if (m_dropped > 0) {
        out += "(" + QByteArray::number(m_dropped) + " log lines dropped: too many in a short time)\n";
        m_dropped = 0;
    }
    m_last = line;
    m_lastNoteMs = nowMs;
    return out + line;
}

QByteArray HsLogLimiter::repeatNote(qint64 nowMs)
{
    if (m_repeats == 0)
        return {};
    const QByteArray note = "(the line above came " + QByteArray::number(m_repeats) + " more times)\n";
    // The notes count against the rate as well: lines that alternate with repeats would
    // otherwise write a note each.
    const qint64 repeats = std::exchange(m_repeats, 0);
    m_lastNoteMs = nowMs;
    if (take(note.size()))
        return note;
    m_dropped += repeats;
    return {};
}

void HsLogLimiter::refill(qint64 nowMs)
{
    // Kept in thousandths of a byte, so that frequent calls lose nothing to rounding.
    if (m_refilledMs >= 0 && nowMs > m_refilledMs)
        m_milliTokens = qMin(burstBytes * 1000, m_milliTokens + (nowMs - m_refilledMs) * bytesPerSecond);
    if (m_refilledMs < 0 || nowMs > m_refilledMs)
        m_refilledMs = nowMs;
}

bool HsLogLimiter::take(qint64 bytes)
{
    if (m_milliTokens < bytes * 1000)
        return false;
    m_milliTokens -= bytes * 1000;
    return true;
}
