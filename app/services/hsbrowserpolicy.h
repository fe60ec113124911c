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

// What the policies do to private windows, for the texts that tell it.
// Chromium family: a file in one of `folders` switches Incognito windows off
// (IncognitoModeAvailability 1), as strict mode's policy does.
bool chromiumDisablesIncognito(const QStringList& folders);
// Firefox: the first of `files` that exists lets `id` run in private windows (private_browsing).
bool firefoxAllowsPrivateBrowsing(const QStringList& files, const QString& id);

} // namespace HsBrowserPolicy
