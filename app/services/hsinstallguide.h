// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QString>

class HsBrowser;

// The page the Extensions page opens in a browser, in the GUI's language: no store lists the
// extension, so it says how to install it from the folder the package put on this computer, how
// to remove a copy installed by hand, or that the package installed it (and that strict mode
// manages it).
class HsInstallGuide {
    Q_DECLARE_TR_FUNCTIONS(HsInstallGuide)

public:
    // The page for `browser` as the last check found it; `extensionFolder` holds the unpacked
    // Chromium extension (chromium/) and the Firefox package (hushwell-firefox.xpi).
    static QString page(const HsBrowser& browser, const QString& extensionFolder);
    // Writes that page into `folder`; its path, or an empty text when it could not be written.
    static QString write(const HsBrowser& browser, const QString& extensionFolder, const QString& folder);

    // Where the extension lies beside the programs: share/hushwell/extension when installed,
    // the build's extension folder when run from the build.
    static QString extensionFolder();
    // Where the pages are written: the GUI's cache folder.
    static QString pageFolder();
};
