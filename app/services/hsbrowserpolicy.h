// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Whether the system's browser policies install an extension by force, as strict mode's do.
// Read from the policy files only; a file that cannot be read holds no policy.
namespace HsBrowserPolicy {

// Chromium family: a JSON file in one of the managed-policy `folders` whose
// ExtensionInstallForcelist names `id` ("<id>" or "<id>;<update address>").
bool chromiumForces(const QStringList& folders, const QString& id);
// Firefox: the first of `files` that exists gives `id` the installation mode force_installed in
// its ExtensionSettings.
bool firefoxForces(const QStringList& files, const QString& id);

} // namespace HsBrowserPolicy
