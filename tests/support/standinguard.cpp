// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "standinguard.h"

#include "hsguard.h"
#include "hsguardprotocol.h"

#include <QFile>

// Builds a new HsGuard at each switch-on, over a temporary folder that outlives it, so an existing
// hosts file is used again as it stands.
StandInGuard::StandInGuard(QObject* parent)
    : QObject(parent)
{ }

StandInGuard::~StandInGuard() = default;

bool StandInGuard::setOn(bool on)
{
    // The old guard goes first even when switching on, so two never share the socket path.
    m_guard.reset();
    if (!on)
        return true;
    HsGuard::Paths paths;
    paths.socket = HsGuardProtocol::userSocketPath();
    paths.hostsFile = m_folder.filePath(QStringLiteral("hosts"));
    paths.stateFile = m_folder.filePath(QStringLiteral("guard/guard.json"));
    QFile hosts(paths.hostsFile);
    if (!hosts.exists() && (!hosts.open(QIODevice::WriteOnly) || hosts.write("127.0.0.1 localhost\n") < 0))
        return false;
    hosts.close();
    m_guard = std::make_unique<HsGuard>(paths);
    return m_guard->start();
}
