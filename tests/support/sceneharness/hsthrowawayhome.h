// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh home for a tool that runs the GUI's services: HOME, the XDG data and config folders
// and the socket where the GUI looks for strict mode's guard point into a temporary folder for
// the tool's lifetime, so that the settings it writes and the browsers it looks for are never the
// user's own, nor the guard it asks the machine's. The tool draws offscreen unless a platform is
// named. Made at the start of main, before the application object and before any service.
class HsThrowawayHome {
public:
    HsThrowawayHome();

    // False when no temporary folder could be made; the environment is then left as it was.
    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};
