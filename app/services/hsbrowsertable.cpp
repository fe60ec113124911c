// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowsertable.h"

#include "hsconstants.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace HsBrowserTable {

// Builds, for Linux and for Windows, a list of browsers with the paths where their programs,
// extensions and policies may lie. Nothing here touches the disk to see whether a path exists; the
// paths are put together as text from the base folders passed in. platformBrowsers() picks the
// builder at compile time and feeds it the real folders. Chromium-family entries point at a
// profile's Extensions folder, whereas Firefox ones point at the folder that holds the profiles,
// so a reader of the table must tell the two apart by kind.
QList<HsBrowserEntry> linuxBrowsers(
    const QString& root, const QString& home, const QString& config, const QString& data)
{
    // The config folder comes without a closing slash, so it is added once here and the entries
    // below append to it directly.
    const QString c = config + QLatin1Char('/');
    // A Flatpak's launcher, installed system-wide or for the user alone.
    const auto flatpak = [&](const QString& id) {
        // For com.google.Chrome with an empty root and /home/u/.local/share as data, this gives
        // /var/lib/flatpak/exports/bin/com.google.Chrome and
        // /home/u/.local/share/flatpak/exports/bin/com.google.Chrome. The root goes before the
        // system path only; a test places the user's path through data.
        return QStringList { root + QStringLiteral("/var/lib/flatpak/exports/bin/") + id,
            data + QStringLiteral("/flatpak/exports/bin/") + id };
    };
    // A Flatpak keeps its config folder inside its own home, ~/.var/app/<id>/.
    const auto flatpakConfig
        = [&](const QString& id) { return home + QStringLiteral("/.var/app/") + id + QStringLiteral("/config/"); };
    // A Snap's home for its current revision; some keep their profile in "common" instead.
    const auto snapConfig = [&](const QString& name) {
        // For opera and the home /home/u this is /home/u/snap/opera/current/.config/, where
        // "current" is snapd's link to the revision in use. The closing slash matters, as callers
        // append the folder name at once.
        return home + QStringLiteral("/snap/") + name + QStringLiteral("/current/.config/");
    };
    // Opera's Snap and Flatpak folders are each used twice below, since its extensions are looked
    // for both directly in the opera folder and in a Default profile inside it.
    const QString snapOpera = snapConfig(QStringLiteral("opera"));
    const QString flatpakOpera = flatpakConfig(QStringLiteral("com.opera.Opera"));
    // A managed-policy folder of the system (the strict package links its policy into each).
    const auto policies = [&](const char* folder) { return QStringList { root + QLatin1String(folder) }; };
    // Firefox's system-wide packages, which every profile loads, named after the gecko id.
    const QString firefoxApplication = QStringLiteral("/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/");
    // The same package file is listed under /usr/lib and /usr/share. firefoxApplication brings its
    // own slashes on both sides, so the parts join without any added between them.
    const QStringList firefoxSystem {
        root + QStringLiteral("/usr/lib/mozilla/extensions") + firefoxApplication + HsConstants::firefoxExtensionFile,
        root + QStringLiteral("/usr/share/mozilla/extensions") + firefoxApplication + HsConstants::firefoxExtensionFile
    };
    // The values fill HsBrowserEntry by position: name, kind, programs, extension folders,
    // system-wide extension paths, policy paths. An entry with policies but no system-wide path
    // therefore needs the empty braces in fifth place, or its policy folder would land in
    // systemExtensionPaths. Opera stops after the fourth value and leaves both last lists empty.
    // The program lists spell out QStringList because a bare braced list cannot be an operand of
    // +. The order of Firefox's policy files carries meaning, as the first one found is in force.
    return {
        { QStringLiteral("Google Chrome"), HsBrowserKind::Chromium,
            QStringList { root + QStringLiteral("/opt/google/chrome/chrome"),
                root + QStringLiteral("/usr/bin/google-chrome-stable"),
                root + QStringLiteral("/usr/bin/google-chrome") }
                + flatpak(QStringLiteral("com.google.Chrome")),
            { c + QStringLiteral("google-chrome/Default/Extensions/"),
                flatpakConfig(QStringLiteral("com.google.Chrome"))
                    + QStringLiteral("google-chrome/Default/Extensions/") },
            {}, policies("/etc/opt/chrome/policies/managed/") },
        { QStringLiteral("Firefox"), HsBrowserKind::Firefox,
            QStringList { root + QStringLiteral("/usr/bin/firefox"), root + QStringLiteral("/usr/bin/firefox-esr"),
                root + QStringLiteral("/snap/bin/firefox") }
                + flatpak(QStringLiteral("org.mozilla.firefox")),
            // Firefox 147 and later makes new profiles in the XDG config folder, earlier ones in
            // ~/.mozilla; a profile made before the change stays where it was.
            { home + QStringLiteral("/.mozilla/firefox/"), c + QStringLiteral("mozilla/firefox/"),
                home + QStringLiteral("/snap/firefox/common/.mozilla/firefox/"),
                snapConfig(QStringLiteral("firefox")) + QStringLiteral("mozilla/firefox/"),
                home + QStringLiteral("/.var/app/org.mozilla.firefox/.mozilla/firefox/"),
                flatpakConfig(QStringLiteral("org.mozilla.firefox")) + QStringLiteral("mozilla/firefox/") },
            firefoxSystem,
            // The system's file; Firefox reads its own distribution copy only while that is missing.
            { root + QStringLiteral("/etc/firefox/policies/policies.json"),
                root + QStringLiteral("/usr/lib/firefox-esr/distribution/policies.json"),
                root + QStringLiteral("/usr/lib/firefox/distribution/policies.json") } },
        { QStringLiteral("Opera"), HsBrowserKind::Chromium,
            QStringList { root + QStringLiteral("/usr/bin/opera"),
                root + QStringLiteral("/usr/lib/x86_64-linux-gnu/opera/opera"),
                root + QStringLiteral("/snap/bin/opera") }
                + flatpak(QStringLiteral("com.opera.Opera")),
            { c + QStringLiteral("opera/Extensions/"), c + QStringLiteral("opera/Default/Extensions/"),
                snapOpera + QStringLiteral("opera/Extensions/"),
                snapOpera + QStringLiteral("opera/Default/Extensions/"),
                flatpakOpera + QStringLiteral("opera/Extensions/"),
                flatpakOpera + QStringLiteral("opera/Default/Extensions/") } },
        { QStringLiteral("Yandex Browser"), HsBrowserKind::Chromium,
            QStringList { root + QStringLiteral("/usr/bin/yandex-browser"),
                root + QStringLiteral("/opt/yandex/browser/yandex-browser") }
                + flatpak(QStringLiteral("ru.yandex.Browser")),
            { c + QStringLiteral("yandex-browser/Default/Extensions/"),
                flatpakConfig(QStringLiteral("ru.yandex.Browser"))
                    + QStringLiteral("yandex-browser/Default/Extensions/") },
            {}, policies("/etc/opt/yandex/browser/policies/managed/") },
        { QStringLiteral("Vivaldi"), HsBrowserKind::Chromium,
            QStringList { root + QStringLiteral("/usr/bin/vivaldi"), root + QStringLiteral("/opt/vivaldi/vivaldi"),
                root + QStringLiteral("/snap/bin/vivaldi.vivaldi-stable") }
                + flatpak(QStringLiteral("com.vivaldi.Vivaldi")),
            { c + QStringLiteral("vivaldi/Default/Extensions/"),
                snapConfig(QStringLiteral("vivaldi")) + QStringLiteral("vivaldi/Default/Extensions/"),
                flatpakConfig(QStringLiteral("com.vivaldi.Vivaldi")) + QStringLiteral("vivaldi/Default/Extensions/") },
            {}, policies("/etc/opt/vivaldi/policies/managed/") },
        { QStringLiteral("Microsoft Edge"), HsBrowserKind::Chromium,
            QStringList { root + QStringLiteral("/usr/bin/microsoft-edge"),
                root + QStringLiteral("/opt/microsoft/msedge/msedge") }
                + flatpak(QStringLiteral("com.microsoft.Edge")),
            { c + QStringLiteral("microsoft-edge/Default/Extensions/"),
                flatpakConfig(QStringLiteral("com.microsoft.Edge"))
                    + QStringLiteral("microsoft-edge/Default/Extensions/") },
            {}, policies("/etc/opt/edge/policies/managed/") },
        { QStringLiteral("Chromium"), HsBrowserKind::Chromium,
            QStringList { root + QStringLiteral("/usr/bin/chromium"),
                root + QStringLiteral("/usr/bin/chromium-browser"), root + QStringLiteral("/snap/bin/chromium") }
                + flatpak(QStringLiteral("org.chromium.Chromium")),
            { c + QStringLiteral("chromium/Default/Extensions/"),
                home + QStringLiteral("/snap/chromium/common/chromium/Default/Extensions/"),
                flatpakConfig(QStringLiteral("org.chromium.Chromium"))
                    + QStringLiteral("chromium/Default/Extensions/") },
            // Debian's launcher loads every folder of /usr/share/chromium/extensions.
            { root + QStringLiteral("/usr/share/chromium/extensions/hushwell/manifest.json") },
            { root + QStringLiteral("/etc/chromium/policies/managed/"),
                root + QStringLiteral("/etc/chromium-browser/policies/managed/") } },
    };
}

// The entries stop after the extension folders, so on Windows systemExtensionPaths and policyPaths
// stay empty for each browser.
QList<HsBrowserEntry> windowsBrowsers(const QString& localAppData)
{
    const QString l = localAppData;
    QString r = localAppData;
    // The pattern is tied to the end, so a "Local" earlier in the path is left alone:
    // C:/Users/Local/AppData/Local becomes C:/Users/Local/AppData/Roaming. A path with a closing
    // slash would not match, and r would stay the local folder.
    r.replace(QRegularExpression(QStringLiteral("Local$")), QStringLiteral("Roaming"));
    // Takes the text before the first colon, "C" from C:/Users/u/AppData/Local; the entries add
    // ":/" themselves. The path has to begin with a drive letter. Program Files is thus looked for
    // on the drive that holds the user's data folder.
    const QString d = l.left(l.indexOf(QLatin1Char(':')));
    // Firefox and Opera keep their profiles under the roaming folder r, the others under the local
    // folder l. Programs installed for one user are found under l, those for the whole machine
    // under the drive d.
    return {
        { QStringLiteral("Google Chrome"), HsBrowserKind::Chromium,
            { d + QStringLiteral(":/Program Files/Google/Chrome/Application/chrome.exe"),
                d + QStringLiteral(":/Program Files (x86)/Google/Chrome/Application/chrome.exe") },
            { l + QStringLiteral("/Google/Chrome/User Data/Default/Extensions/") } },
        { QStringLiteral("Firefox"), HsBrowserKind::Firefox,
            { d + QStringLiteral(":/Program Files/Mozilla Firefox/firefox.exe"),
                d + QStringLiteral(":/Program Files (x86)/Mozilla Firefox/firefox.exe") },
            { r + QStringLiteral("/Mozilla/Firefox/Profiles/") } },
        { QStringLiteral("Opera"), HsBrowserKind::Chromium,
            { l + QStringLiteral("/Programs/Opera/launcher.exe"),
                l + QStringLiteral("/Programs (x86)/Opera/launcher.exe"),
                l + QStringLiteral("/Programs/Opera/opera.exe") },
            { r + QStringLiteral("/Opera Software/Opera Stable/Extensions/"),
                r + QStringLiteral("/Opera Software/Opera Stable/Default/Extensions/") } },
        { QStringLiteral("Yandex Browser"), HsBrowserKind::Chromium,
            { l + QStringLiteral("/Yandex/YandexBrowser/Application/browser.exe") },
            { l + QStringLiteral("/Yandex/YandexBrowser/User Data/Default/Extensions/") } },
        { QStringLiteral("Vivaldi"), HsBrowserKind::Chromium,
            { l + QStringLiteral("/Vivaldi/Application/vivaldi.exe") },
            { l + QStringLiteral("/Vivaldi/User Data/Default/Extensions/") } },
        { QStringLiteral("Microsoft Edge"), HsBrowserKind::Chromium,
            { d + QStringLiteral(":/Program Files (x86)/Microsoft/Edge/Application/msedge.exe") },
            { l + QStringLiteral("/Microsoft/Edge/User Data/Default/Extensions/") } },
    };
}

QList<HsBrowserEntry> platformBrowsers()
{
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
#ifdef Q_OS_WIN
    // On Windows the first generic data location is the user's AppData/Local folder, which
    // windowsBrowsers() expects. The check for an empty list comes first because first() must not
    // be called on one.
    return windowsBrowsers(data.isEmpty() ? QString() : data.first());
#else
    // The empty root leaves system paths such as /usr/bin/firefox absolute as written. The two XDG
    // folders come from Qt, so a user's XDG_CONFIG_HOME or XDG_DATA_HOME is followed; paths built
    // from home, such as ~/.mozilla and ~/snap, do not depend on them.
    return linuxBrowsers(QString(), QDir::homePath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
#endif
}

} // namespace HsBrowserTable
