// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsthrowawayhome.h"

// Rewrites the process environment once the folder exists, so that whatever reads these variables
// later, child processes included, lands in it; the platform alone keeps a non-empty value set
// beforehand.
HsThrowawayHome::HsThrowawayHome()
{
    if (!m_folder.isValid())
        return;
    qputenv("HOME", m_folder.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("HUSHWELL_GUARD_SOCKET", m_folder.filePath(QStringLiteral("guard.sock")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
