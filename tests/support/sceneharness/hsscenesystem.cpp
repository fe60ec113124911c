// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsscenesystem.h"

#include "hsconstants.h"
#include "standinguard.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <utility>

// Presents a folder of its own as the system's root. Empty files placed there pass for installed
// browser programs, browsers() runs the HsBrowserTable lookup against that root, and setStrictMode
// writes or removes policy files at the paths the lookup returns. setSystemLayer touches none of
// these files and goes to the guard instead.
HsSceneSystem::HsSceneSystem(QObject* parent)
    : QObject(parent)
    , m_guard(new StandInGuard(this))
{
    for (const char* program : { "/usr/bin/chromium", "/usr/bin/firefox-esr" })
        TestFiles::write(m_root.path() + QLatin1String(program), QByteArray());
}

HsSceneSystem::~HsSceneSystem() = default;

QList<HsBrowserEntry> HsSceneSystem::browsers() const
{
    // Only the root is redirected; the home, config and data folders are those of the running
    // process.
    return HsBrowserTable::linuxBrowsers(m_root.path(), QDir::homePath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

bool HsSceneSystem::setStrictMode(bool on)
{
    // Strict mode's own policies, where the table looks: Chromium's first managed folder; Firefox's
    // first policies file, and the package's copy of the extension, which Firefox's policy only
    // locks.
    QList<std::pair<QString, QByteArray>> files;
    for (const HsBrowserEntry& browser : browsers()) {
        // The file name is appended directly, so Chromium's first policy path has to be a folder
        // ending with a slash, whereas Firefox's first path below is used as the file itself.
        if (browser.name == QLatin1String("Chromium"))
            files.append({ browser.policyPaths.first() + QStringLiteral("hushwell.json"),
                R"({"ExtensionInstallForcelist": [")" + HsConstants::chromiumExtensionId.toLatin1()
                    + R"("], "IncognitoModeAvailability": 1, "BrowserGuestModeEnabled": false})" });
        if (browser.name == QLatin1String("Firefox")) {
            files.append({ browser.policyPaths.first(),
                R"({"policies": {"ExtensionSettings": {")" + HsConstants::firefoxExtensionId.toLatin1()
                    + R"(": {"installation_mode": "force_installed", "private_browsing": true}}}})" });
            files.append({ browser.systemExtensionPaths.first(), QByteArray() });
        }
    }
    bool done = true;
    // `done` is tested last, so the remaining files are still handled after one has failed. When
    // switching off, a file that is already absent counts as done.
    for (const auto& [path, content] : files)
        done = (on ? TestFiles::write(path, content) : !QFile::exists(path) || QFile::remove(path)) && done;
    return done;
}

bool HsSceneSystem::setSystemLayer(bool on)
{
    return m_guard->setOn(on);
}
