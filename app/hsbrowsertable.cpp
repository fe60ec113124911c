/*
 * Builds the lists of browsers that HsExtensionManager turns into its model, in the order given
 * here. Each entry joins a base folder with fixed relative paths, and nothing in this code looks
 * at whether the results exist. The manager depends on three conventions: the preferred executable
 * comes first, extension folders end in a slash, and the name "Firefox" selects the Firefox way of
 * searching. platformBrowsers picks the table at compile time and feeds it the real base folders.
 */
#include "hsbrowsertable.h"

#include "hsconstants.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace HsBrowserTable {

// The base folders are passed without a trailing slash, since the joined parts begin with one or
// get one here. With an empty `root` the first Firefox candidate is "/usr/bin/firefox"; with
// "/tmp/t" it is "/tmp/t/usr/bin/firefox".
QList<HsBrowserEntry> linuxBrowsers(const QString& root, const QString& home, const QString& config)
{
    const QString& chrome = HsConstants::chromeStoreUrl;
    const QString c = config + QLatin1Char('/');
    // Candidate order matters: the manager takes the first path that exists and falls back on the
    // first in the list when none does. The Chromium-based browsers share one store address, and
    // Firefox has its own.
    return {
        { QStringLiteral("Google Chrome"),
            { root + QStringLiteral("/opt/google/chrome/chrome"),
                root + QStringLiteral("/usr/bin/google-chrome-stable"),
                root + QStringLiteral("/usr/bin/google-chrome") },
            { c + QStringLiteral("google-chrome/Default/Extensions/") }, chrome },
        { QStringLiteral("Firefox"),
            { root + QStringLiteral("/usr/bin/firefox"), root + QStringLiteral("/usr/bin/firefox-esr"),
                root + QStringLiteral("/snap/bin/firefox") },
            { home + QStringLiteral("/.mozilla/firefox/") }, HsConstants::firefoxStoreUrl },
        { QStringLiteral("Opera"),
            { root + QStringLiteral("/usr/bin/opera"), root + QStringLiteral("/usr/lib/x86_64-linux-gnu/opera/opera") },
            { c + QStringLiteral("opera/Extensions/"), c + QStringLiteral("opera/Default/Extensions/") }, chrome },
        { QStringLiteral("Yandex Browser"),
            { root + QStringLiteral("/usr/bin/yandex-browser"),
                root + QStringLiteral("/opt/yandex/browser/yandex-browser") },
            { c + QStringLiteral("yandex-browser/Default/Extensions/") }, chrome },
        { QStringLiteral("Vivaldi"),
            { root + QStringLiteral("/usr/bin/vivaldi"), root + QStringLiteral("/opt/vivaldi/vivaldi") },
            { c + QStringLiteral("vivaldi/Default/Extensions/") }, chrome },
        { QStringLiteral("Microsoft Edge"),
            { root + QStringLiteral("/usr/bin/microsoft-edge"), root + QStringLiteral("/opt/microsoft/msedge/msedge") },
            { c + QStringLiteral("microsoft-edge/Default/Extensions/") }, chrome },
        { QStringLiteral("Chromium"),
            { root + QStringLiteral("/usr/bin/chromium"), root + QStringLiteral("/usr/bin/chromium-browser"),
                root + QStringLiteral("/snap/bin/chromium") },
            { c + QStringLiteral("chromium/Default/Extensions/") }, chrome },
    };
}

// Executables come from two places: those under Program Files need just the drive, those installed
// per user sit below `localAppData`. Profiles are split as well, with Firefox and Opera in the
// roaming folder and the others in the local one.
QList<HsBrowserEntry> windowsBrowsers(const QString& localAppData)
{
    const QString& chrome = HsConstants::chromeStoreUrl;
    const QString l = localAppData;
    QString r = localAppData;
    // The `$` limits the replacement to the end of the path, so "C:/Users/Local/AppData/Local"
    // becomes "C:/Users/Local/AppData/Roaming" and the user's folder keeps its name. A path that
    // does not end in "Local", for example one with a trailing slash, stays unchanged.
    r.replace(QRegularExpression(QStringLiteral("Local$")), QStringLiteral("Roaming"));
    // Takes the text before the first colon: "D:/Users/u/AppData/Local" has it at index 1, which
    // gives "D". The paths below add the colon back.
    const QString d = l.left(l.indexOf(QLatin1Char(':')));
    return {
        { QStringLiteral("Google Chrome"),
            { d + QStringLiteral(":/Program Files/Google/Chrome/Application/chrome.exe"),
                d + QStringLiteral(":/Program Files (x86)/Google/Chrome/Application/chrome.exe") },
            { l + QStringLiteral("/Google/Chrome/User Data/Default/Extensions/") }, chrome },
        { QStringLiteral("Firefox"),
            { d + QStringLiteral(":/Program Files/Mozilla Firefox/firefox.exe"),
                d + QStringLiteral(":/Program Files (x86)/Mozilla Firefox/firefox.exe") },
            { r + QStringLiteral("/Mozilla/Firefox/Profiles/") }, HsConstants::firefoxStoreUrl },
        { QStringLiteral("Opera"),
            { l + QStringLiteral("/Programs/Opera/launcher.exe"),
                l + QStringLiteral("/Programs (x86)/Opera/launcher.exe"),
                l + QStringLiteral("/Programs/Opera/opera.exe") },
            { r + QStringLiteral("/Opera Software/Opera Stable/Extensions/"),
                r + QStringLiteral("/Opera Software/Opera Stable/Default/Extensions/") },
            chrome },
        { QStringLiteral("Yandex Browser"), { l + QStringLiteral("/Yandex/YandexBrowser/Application/browser.exe") },
            { l + QStringLiteral("/Yandex/YandexBrowser/User Data/Default/Extensions/") }, chrome },
        { QStringLiteral("Vivaldi"), { l + QStringLiteral("/Vivaldi/Application/vivaldi.exe") },
            { l + QStringLiteral("/Vivaldi/User Data/Default/Extensions/") }, chrome },
        { QStringLiteral("Microsoft Edge"),
            { d + QStringLiteral(":/Program Files (x86)/Microsoft/Edge/Application/msedge.exe") },
            { l + QStringLiteral("/Microsoft/Edge/User Data/Default/Extensions/") }, chrome },
    };
}

QList<HsBrowserEntry> platformBrowsers()
{
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
#ifdef Q_OS_WIN
    // first() must not be called on an empty list, hence the test. The first location is the
    // user's own writable folder, the one windowsBrowsers expects.
    return windowsBrowsers(data.isEmpty() ? QString() : data.first());
#else
    return linuxBrowsers(
        QString(), QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
}

} // namespace HsBrowserTable
