// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Texts both programs compile in. The texts are built during static initialisation; the folders
// are looked up in QStandardPaths on first use (independent of the application names), so that a
// program that chooses its environment at the start of main finds its files there.
namespace HsConstants {

// Files and folders. Both folders end with "/".
const QString& dataFolder();
const QString& crashDumpFolder();
extern const QString rulesFileName;

// Names given to the application objects.
extern const QString organisationName;
extern const QString organisationDomain;
extern const QString applicationName;

// The program's own browser extension.
extern const QString chromiumExtensionId;
extern const QString firefoxExtensionId;
extern const QString firefoxExtensionFile;

} // namespace HsConstants
