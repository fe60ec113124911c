// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowser.h"
#include "hsbrowsertable.h"
#include "hsconstants.h"
#include "hsextensionmanager.h"
#include "hsinstallguide.h"
#include "hsobjectlistmodel.h"
#include "testfiles.h"

#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
// Runs the extension manager against made-up file trees and checks what it reports for each
// browser: program found, extension found, managed by policy, and what private windows do. A test
// describes files as short patterns, FakeTree turns them into real files under a temporary folder,
// and the same tree supplies the browser table handed to HsExtensionManager. The manager already
// looks at the disk while it is constructed, so files have to exist before it does; later changes
// show only after checkInstalled(). Results are then read from the HsBrowser objects in the
// manager's model. The last tests go on to the help page that is written for a browser and opened
// in it.
const QString& chromiumId = HsConstants::chromiumExtensionId;
const QString& geckoId = HsConstants::firefoxExtensionId;
const QString& firefoxPackage = HsConstants::firefoxExtensionFile;

// A fake file system under a temporary folder, with the base folders of both tables.
class FakeTree {
public:
    // Only path strings are set up here. Apart from the temporary folder itself nothing exists on
    // disk until create() is called, so a fresh tree stands for a machine with no browser at all.
    FakeTree()
        : root(dir.path() + QStringLiteral("/root"))
        , home(dir.path() + QStringLiteral("/home/user"))
        , config(dir.path() + QStringLiteral("/home/user/.config"))
        , data(dir.path() + QStringLiteral("/home/user/.local/share"))
        , local(dir.path() + QStringLiteral("/C:/Users/user/AppData/Local"))
    { }

    // {root}, {home}, {config}, {data}, {L}, {R} and {D} stand for the base folders, {X} and {G}
    // for the extension's ids; a trailing "/" makes a folder, "link -> target" a symbolic link,
    // "file := text" a file with that text, anything else an empty file.
    QString expand(QString path) const
    {
        // The parameter is a copy, so replacing in place leaves the caller's pattern alone.
        // Matching is case-sensitive, which keeps {D} and {data} apart, and braces that match no
        // placeholder, such as those of JSON or of an application id, pass through unchanged. {D}
        // stops before the colon: "{D}:/Program Files" becomes the temporary folder plus
        // "/C:/Program Files", the same fake drive that {L} and {R} lie on.
        return path.replace(QStringLiteral("{root}"), root)
            .replace(QStringLiteral("{home}"), home)
            .replace(QStringLiteral("{config}"), config)
            .replace(QStringLiteral("{data}"), data)
            .replace(QStringLiteral("{L}"), local)
            .replace(QStringLiteral("{R}"), dir.path() + QStringLiteral("/C:/Users/user/AppData/Roaming"))
            .replace(QStringLiteral("{D}"), dir.path() + QStringLiteral("/C"))
            .replace(QStringLiteral("{X}"), chromiumId)
            .replace(QStringLiteral("{G}"), geckoId)
            .replace(QStringLiteral("{xpi}"), firefoxPackage);
    }

    // Returns false when a folder, link or file could not be made, so that callers can stop at the
    // pattern that failed.
    bool create(const QString& pattern) const
    {
        // Expansion comes before the pattern is taken apart, so placeholders work in a link's
        // target and in a file's text as well as in the path.
        const QString path = expand(pattern);
        // The text separator is looked for before the arrow, so a file's text may itself contain "
        // -> ".
        const qsizetype content = path.indexOf(QLatin1String(" := "));
        // Both separators are four characters long, hence the + 4. For "a.json := {}" the index is
        // 6: left(6) gives "a.json" and mid(10) gives "{}".
        if (content > 0)
            return TestFiles::write(path.left(content), path.mid(content + 4).toUtf8());
        const qsizetype arrow = path.indexOf(QLatin1String(" -> "));
        if (arrow > 0) {
            // QFile::link() takes the target first and the link's name second, the reverse of the
            // pattern. The target need not exist, which is how a row can lay out a dangling link.
            const QString link = path.left(arrow);
            return QDir().mkpath(QFileInfo(link).absolutePath()) && QFile::link(path.mid(arrow + 4), link);
        }
        // mkpath() also succeeds when the folder is already there, so rows may repeat a folder
        // that an earlier pattern created.
        if (path.endsWith(QLatin1Char('/')))
            return QDir().mkpath(path);
        // QFile does not create missing folders, so without this step opening a nested file would
        // fail.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        // Opening for writing is enough to create the file, and the destructor closes it. It stays
        // empty and gets no execute permission, so the rows that expect installed to be true rest
        // on the file being there, not on its being runnable.
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    // Any platform other than "windows" gets the Linux table. The Windows one is built from the
    // local folder alone, so the rows that use {R} or {D} also check that the other base folders
    // are derived from it.
    QList<HsBrowserEntry> table(const QString& platform) const
    {
        return platform == QLatin1String("windows") ? HsBrowserTable::windowsBrowsers(local)
                                                    : HsBrowserTable::linuxBrowsers(root, home, config, data);
    }

    // Must stay the first member: members are initialised in the order they are declared, and the
    // strings below are built from dir.path(). Its destructor removes the whole tree, so a test
    // declares the tree before the manager, which is then destroyed first.
    QTemporaryDir dir;
    QString root;
    QString home;
    QString config;
    QString data;
    QString local;
};

// Walks the model and compares names exactly, including case. Returns nullptr when the table has
// no such browser. The object belongs to the model, so callers must not delete it.
HsBrowser* browserNamed(HsExtensionManager& manager, const QString& name)
{
    HsObjectListModelBase* model = manager.browserModel();
    for (int i = 0; i < model->count(); ++i) {
        auto* browser = qobject_cast<HsBrowser*>(model->get(i));
        if (browser && browser->name() == name)
            return browser;
    }
    return nullptr;
}
} // namespace

// Qt Test runs the private slots as tests in the order declared here. A slot whose name ends in
// _data is not a test: it fills the table of rows for the slot of the same name, which then runs
// once per row.
class TestExtensionManager : public QObject {
    Q_OBJECT

private slots:
    void idsAreTheExtensionsOwn();
    void tablesInModelOrder_data();
    void tablesInModelOrder();
    void detects_data();
    void detects();
    void detectsWhatThePackageInstalled_data();
    void detectsWhatThePackageInstalled();
    void readsWhatThePoliciesDoToPrivateWindows_data();
    void readsWhatThePoliciesDoToPrivateWindows();
    void firefoxRulesOnlyForFirefox();
    void repeatedChecksAreQuiet();
    void connectedExtensionCountsAsInstalled();
    void opensAPageOfOursInTheBrowser();
    void pageSaysWhatToDo_data();
    void pageSaysWhatToDo();
};

// The ids looked for are those the extension's manifests are built with: the Chromium id is the
// one Chromium derives from the build's public key.
void TestExtensionManager::idsAreTheExtensionsOwn()
{
    // The path is a macro that has to expand to a string literal. If the file's content does not
    // parse, the object is empty and the values below are empty strings, so the comparisons fail
    // instead of being skipped.
    const QJsonObject identity
        = QJsonDocument::fromJson(TestFiles::read(QStringLiteral(HS_BUILT_IDENTITY_FILE))).object();
    const QJsonObject chromium = identity.value("chromium").toObject();
    const QString gecko = identity.value("firefox").toObject().value("id").toString();
    QCOMPARE(HsConstants::chromiumExtensionId, chromium.value("id").toString());
    QCOMPARE(HsConstants::firefoxExtensionId, gecko);
    // The package's file name has to be the id plus ".xpi", because the profile and system folders
    // are searched for a file of that name.
    QCOMPARE(HsConstants::firefoxExtensionFile, gecko + QStringLiteral(".xpi"));

    const QByteArray publicKey = QByteArray::fromBase64(chromium.value("key").toString().toLatin1());
    // Even no bytes at all have a SHA-256 hash and would give an id of the right shape. The size
    // check makes a missing or cut-off key fail here, where the cause is plain.
    QVERIFY(publicKey.size() > 200);
    QString derived;
    // The first 16 bytes of the hash give 32 hexadecimal digits, and each digit becomes a letter
    // from a to p. The byte 0x3f, for example, is "3f" and turns into "dp". toHex() writes
    // lower-case digits, so indexOf() finds every one of them.
    for (const char digit : QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).left(16).toHex())
        derived += QLatin1Char(char('a' + QByteArray("0123456789abcdef").indexOf(digit)));
    // Compared a second time, now with the id worked out from the key: the id in the file and the
    // key next to it could disagree, and Chromium goes by the key.
    QCOMPARE(HsConstants::chromiumExtensionId, derived);
}

// The order of the names is part of the expectation, since the test compares whole lists. Chromium
// is in the Linux table only.
void TestExtensionManager::tablesInModelOrder_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("linux") << "linux"
                           << QStringList { "Google Chrome", "Firefox", "Opera", "Yandex Browser", "Vivaldi",
                                  "Microsoft Edge", "Chromium" };
    QTest::newRow("windows") << "windows"
                             << QStringList { "Google Chrome", "Firefox", "Opera", "Yandex Browser", "Vivaldi",
                                    "Microsoft Edge" };
}

void TestExtensionManager::tablesInModelOrder()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, names);
    // Nothing is created in this tree, so every flag must start out false.
    FakeTree tree;
    HsExtensionManager manager(tree.table(platform), nullptr);
    HsObjectListModelBase* model = manager.browserModel();
    QStringList seen;
    for (int i = 0; i < model->count(); ++i) {
        auto* browser = qobject_cast<HsBrowser*>(model->get(i));
        QVERIFY(browser);
        // The model as parent is what ties a browser's lifetime to the list it is shown in.
        QCOMPARE(browser->parent(), model);
        seen << browser->name();
        QCOMPARE(browser->installed(), false);
        QCOMPARE(browser->extensionInstalled(), false);
        QCOMPARE(browser->systemInstalled(), false);
        QCOMPARE(browser->managed(), false);
        // With no program found, path() falls back to the first candidate instead of being empty.
        // Many rows of detects_data() rely on this.
        QCOMPARE(browser->path(), browser->pathList().first());
    }
    QCOMPARE(seen, names);
    // No browser is managed, so the program as a whole is not in strict mode.
    QCOMPARE(manager.strictMode(), false);
}

// Each row gives the files to create, as patterns for FakeTree, and then what one browser must
// report. The path column is a pattern too and is expanded before it is compared.
void TestExtensionManager::detects_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("extensionInstalled");

    // Linux locations.
    QTest::newRow("linux chrome second candidate")
        << "linux"
        << "Google Chrome" << QStringList { "{root}/usr/bin/google-chrome-stable" }
        << "{root}/usr/bin/google-chrome-stable" << true << false;
    // The extension is a folder named after its id inside the profile, hence the trailing slash in
    // the pattern.
    QTest::newRow("linux chrome with extension")
        << "linux"
        << "Google Chrome"
        << QStringList { "{root}/opt/google/chrome/chrome", "{config}/google-chrome/Default/Extensions/{X}/" }
        << "{root}/opt/google/chrome/chrome" << true << true;
    // The two flags are independent: a profile left behind with the extension in it is still
    // reported, although no program was found and the path is only the first candidate.
    QTest::newRow("linux no candidate, extension still examined")
        << "linux"
        << "Vivaldi" << QStringList { "{config}/vivaldi/Default/Extensions/{X}/" } << "{root}/usr/bin/vivaldi" << false
        << true;
    // The trailing slash makes a folder where the program should be. A plain test for existence
    // would take it for the browser.
    QTest::newRow("linux candidate is a folder")
        << "linux"
        << "Chromium" << QStringList { "{root}/usr/bin/chromium/" } << "{root}/usr/bin/chromium" << false << false;
    // The opposite case: without the slash the pattern makes a file named after the id, and that
    // is no installed extension.
    QTest::newRow("linux extension id as a file")
        << "linux"
        << "Chromium" << QStringList { "{config}/chromium/Default/Extensions/{X}" } << "{root}/usr/bin/chromium"
        << false << false;
    // Opera's extensions can lie in a Default folder or directly in its configuration folder. This
    // row uses the first layout, the flatpak row for Opera the second.
    QTest::newRow("linux opera second extension folder")
        << "linux"
        << "Opera"
        << QStringList { "{root}/usr/lib/x86_64-linux-gnu/opera/opera", "{config}/opera/Default/Extensions/{X}/" }
        << "{root}/usr/lib/x86_64-linux-gnu/opera/opera" << true << true;
    // The first profile has an extensions folder without the package, so the search has to go on
    // to the next profile and not stop at the first one.
    QTest::newRow("linux firefox second profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/usr/bin/firefox-esr", "{home}/.mozilla/firefox/abc.default/extensions/",
               "{home}/.mozilla/firefox/xyz.default-release/extensions/{xpi}" }
        << "{root}/usr/bin/firefox-esr" << true << true;
    // An extensions folder alone proves nothing; the package file itself has to be in it.
    QTest::newRow("linux firefox package in no profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/usr/bin/firefox", "{home}/.mozilla/firefox/abc.default/extensions/",
               "{home}/.mozilla/firefox/xyz.default-release/" }
        << "{root}/usr/bin/firefox" << true << false;
    // Profiles may lie in either of two places. The old place has a profile here, but without the
    // package, so finding a profile there must not keep the new place from being searched.
    QTest::newRow("linux firefox 147 profile in the config folder")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/usr/bin/firefox", "{home}/.mozilla/firefox/abc.default/extensions/",
               "{config}/mozilla/firefox/xyz.default-release/extensions/{xpi}" }
        << "{root}/usr/bin/firefox" << true << true;
    // Only profile folders with ".default" in their name are looked into, such as abc.default or
    // xyz.default-release. The folder "work" is passed over even though it holds the package.
    QTest::newRow("linux firefox 147 config profile without .default")
        << "linux"
        << "Firefox" << QStringList { "{config}/mozilla/firefox/work/extensions/{xpi}" } << "{root}/usr/bin/firefox"
        << false << false;
    QTest::newRow("linux firefox profile without .default")
        << "linux"
        << "Firefox" << QStringList { "{home}/.mozilla/firefox/work/extensions/{xpi}" } << "{root}/usr/bin/firefox"
        << false << false;
    // A missing profiles folder has to count as "not found" and must not upset the check.
    QTest::newRow("linux firefox no profiles folder")
        << "linux"
        << "Firefox" << QStringList() << "{root}/usr/bin/firefox" << false << false;

    // Snap and Flatpak installs: their launchers and the profiles inside their own homes.
    QTest::newRow("linux snap firefox")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/snap/bin/firefox", "{home}/snap/firefox/common/.mozilla/firefox/abc.default/",
               "{home}/snap/firefox/common/.mozilla/firefox/xyz.default-release/extensions/{xpi}" }
        << "{root}/snap/bin/firefox" << true << true;
    // The rule about ".default" holds inside the snap's home as well. The program is still found,
    // so only the extension flag is false.
    QTest::newRow("linux snap firefox profile without .default")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/snap/bin/firefox",
               "{home}/snap/firefox/common/.mozilla/firefox/work/extensions/{xpi}" }
        << "{root}/snap/bin/firefox" << true << false;
    // The program and the extension are looked up separately across all kinds of install. The path
    // names the distribution's own program while the extension comes from the flatpak's profile.
    QTest::newRow("linux firefox package, extension in the flatpak profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/usr/bin/firefox-esr", "{home}/.mozilla/firefox/abc.default/extensions/",
               "{home}/.var/app/org.mozilla.firefox/.mozilla/firefox/q1.default-release/extensions/{xpi}" }
        << "{root}/usr/bin/firefox-esr" << true << true;
    // The snap keeps this profile under "current/.config", whereas the flatpak in the next row has
    // a "config" folder without the dot. The two are easily mixed up.
    QTest::newRow("linux snap firefox 147 profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/snap/bin/firefox",
               "{home}/snap/firefox/current/.config/mozilla/firefox/q1.default-release/extensions/{xpi}" }
        << "{root}/snap/bin/firefox" << true << true;
    QTest::newRow("linux flatpak firefox 147 profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/var/lib/flatpak/exports/bin/org.mozilla.firefox",
               "{home}/.var/app/org.mozilla.firefox/config/mozilla/firefox/q1.default-release/extensions/{xpi}" }
        << "{root}/var/lib/flatpak/exports/bin/org.mozilla.firefox" << true << true;
    // The two string literals after the first pattern have no comma between them and form a single
    // "link -> target" pattern. The expected path is the launcher link itself, not the file it
    // leads to.
    QTest::newRow("linux user flatpak firefox")
        << "linux"
        << "Firefox"
        << QStringList { "{data}/flatpak/app/org.mozilla.firefox/current/active/export/bin/org.mozilla.firefox",
               "{data}/flatpak/exports/bin/org.mozilla.firefox -> "
               "{data}/flatpak/app/org.mozilla.firefox/current/active/export/bin/org.mozilla.firefox" }
        << "{data}/flatpak/exports/bin/org.mozilla.firefox" << true << false;
    // The link exists but its target does not, as may happen after an uninstall. It must not count
    // as a program, so the path goes back to the first candidate. The target is an absolute path
    // outside the temporary tree and relies on the machine having no such file.
    QTest::newRow("linux flatpak launcher left dangling")
        << "linux"
        << "Chromium"
        << QStringList { "{root}/var/lib/flatpak/exports/bin/org.chromium.Chromium -> /nonexistent/chromium" }
        << "{root}/usr/bin/chromium" << false << false;
    QTest::newRow("linux snap chromium") << "linux"
                                         << "Chromium"
                                         << QStringList { "{root}/snap/bin/chromium",
                                                "{home}/snap/chromium/common/chromium/Default/Extensions/{X}/" }
                                         << "{root}/snap/bin/chromium" << true << true;
    QTest::newRow("linux system flatpak chromium")
        << "linux"
        << "Chromium"
        << QStringList { "{root}/var/lib/flatpak/exports/bin/org.chromium.Chromium",
               "{home}/.var/app/org.chromium.Chromium/config/chromium/Default/Extensions/{X}/" }
        << "{root}/var/lib/flatpak/exports/bin/org.chromium.Chromium" << true << true;
    // The files lie in the folder "7", and "current" is a link to it, so a lookup by way of
    // "current" has to follow a symbolic link in the middle of the path.
    QTest::newRow("linux snap opera, extension under its default profile")
        << "linux"
        << "Opera"
        << QStringList { "{root}/snap/bin/opera", "{home}/snap/opera/7/.config/opera/Default/Extensions/{X}/",
               "{home}/snap/opera/current -> {home}/snap/opera/7" }
        << "{root}/snap/bin/opera" << true << true;
    QTest::newRow("linux snap vivaldi") << "linux"
                                        << "Vivaldi"
                                        << QStringList { "{root}/snap/bin/vivaldi.vivaldi-stable",
                                               "{home}/snap/vivaldi/current/.config/vivaldi/Default/Extensions/{X}/" }
                                        << "{root}/snap/bin/vivaldi.vivaldi-stable" << true << true;
    QTest::newRow("linux flatpak chrome")
        << "linux"
        << "Google Chrome"
        << QStringList { "{data}/flatpak/exports/bin/com.google.Chrome",
               "{home}/.var/app/com.google.Chrome/config/google-chrome/Default/Extensions/{X}/" }
        << "{data}/flatpak/exports/bin/com.google.Chrome" << true << true;
    // Here the Extensions folder sits directly below "opera", with no Default folder in between.
    QTest::newRow("linux flatpak opera") << "linux"
                                         << "Opera"
                                         << QStringList { "{root}/var/lib/flatpak/exports/bin/com.opera.Opera",
                                                "{home}/.var/app/com.opera.Opera/config/opera/Extensions/{X}/" }
                                         << "{root}/var/lib/flatpak/exports/bin/com.opera.Opera" << true << true;
    QTest::newRow("linux flatpak yandex")
        << "linux"
        << "Yandex Browser"
        << QStringList { "{root}/var/lib/flatpak/exports/bin/ru.yandex.Browser",
               "{home}/.var/app/ru.yandex.Browser/config/yandex-browser/Default/Extensions/{X}/" }
        << "{root}/var/lib/flatpak/exports/bin/ru.yandex.Browser" << true << true;
    QTest::newRow("linux flatpak vivaldi")
        << "linux"
        << "Vivaldi"
        << QStringList { "{data}/flatpak/exports/bin/com.vivaldi.Vivaldi",
               "{home}/.var/app/com.vivaldi.Vivaldi/config/vivaldi/Default/Extensions/{X}/" }
        << "{data}/flatpak/exports/bin/com.vivaldi.Vivaldi" << true << true;
    QTest::newRow("linux flatpak edge")
        << "linux"
        << "Microsoft Edge"
        << QStringList { "{root}/var/lib/flatpak/exports/bin/com.microsoft.Edge",
               "{home}/.var/app/com.microsoft.Edge/config/microsoft-edge/Default/Extensions/{X}/" }
        << "{root}/var/lib/flatpak/exports/bin/com.microsoft.Edge" << true << true;

    // Windows locations under fake base folders.
    QTest::newRow("windows chrome only x86")
        << "windows"
        << "Google Chrome"
        << QStringList { "{D}:/Program Files (x86)/Google/Chrome/Application/chrome.exe",
               "{L}/Google/Chrome/User Data/Default/Extensions/{X}/" }
        << "{D}:/Program Files (x86)/Google/Chrome/Application/chrome.exe" << true << true;
    // For Edge the first candidate is the x86 program folder, so that is the path shown when
    // nothing is found.
    QTest::newRow("windows no candidate")
        << "windows"
        << "Microsoft Edge" << QStringList() << "{D}:/Program Files (x86)/Microsoft/Edge/Application/msedge.exe"
        << false << false;
    // The program is under the local folder but the profile under the roaming one, so both bases
    // must be right for this row to pass.
    QTest::newRow("windows opera second extension folder")
        << "windows"
        << "Opera"
        << QStringList { "{L}/Programs/Opera/opera.exe", "{R}/Opera Software/Opera Stable/Default/Extensions/{X}/" }
        << "{L}/Programs/Opera/opera.exe" << true << true;
    // As on Linux, the first profile lacks the package and the search must go on to the second.
    QTest::newRow("windows firefox second profile")
        << "windows"
        << "Firefox"
        << QStringList { "{D}:/Program Files/Mozilla Firefox/firefox.exe", "{R}/Mozilla/Firefox/Profiles/abc.default/",
               "{R}/Mozilla/Firefox/Profiles/xyz.default-release/extensions/{xpi}" }
        << "{D}:/Program Files/Mozilla Firefox/firefox.exe" << true << true;
    QTest::newRow("windows yandex") << "windows"
                                    << "Yandex Browser"
                                    << QStringList { "{L}/Yandex/YandexBrowser/Application/browser.exe",
                                           "{L}/Yandex/YandexBrowser/User Data/Default/Extensions/{X}/" }
                                    << "{L}/Yandex/YandexBrowser/Application/browser.exe" << true << true;
}

void TestExtensionManager::detects()
{
    QFETCH(QString, platform);
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QString, path);
    QFETCH(bool, installed);
    QFETCH(bool, extensionInstalled);

    FakeTree tree;
    // A pattern that cannot be created ends the row at once and is named in the message. Otherwise
    // the checks below would fail for a reason that has nothing to do with detection.
    for (const QString& file : files)
        QVERIFY2(tree.create(file), qPrintable(file));

    HsExtensionManager manager(tree.table(platform), nullptr);
    HsBrowser* browser = browserNamed(manager, name);
    QVERIFY(browser);
    // Exact equality, so a resolved link or a different spelling of the same place would fail.
    QCOMPARE(browser->path(), tree.expand(path));
    QCOMPARE(browser->installed(), installed);
    QCOMPARE(browser->extensionInstalled(), extensionInstalled);

    // Every other browser of the table found nothing.
    HsObjectListModelBase* model = manager.browserModel();
    // The Chromium-based browsers all look for the same extension id, so a folder entered for the
    // wrong browser shows up only by checking that the others stayed empty.
    for (int i = 0; i < model->count(); ++i) {
        auto* other = qobject_cast<HsBrowser*>(model->get(i));
        if (other != browser) {
            QVERIFY2(!other->installed(), qPrintable(other->name()));
            QVERIFY2(!other->extensionInstalled(), qPrintable(other->name()));
        }
    }
}

// The rows separate three flags: systemInstalled for a copy outside the profiles, managed for a
// policy that forces the extension, and extensionInstalled for the extension being there by either
// way or in a profile. The Linux table is used throughout.
void TestExtensionManager::detectsWhatThePackageInstalled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("systemInstalled");
    QTest::addColumn<bool>("managed");
    QTest::addColumn<bool>("extensionInstalled");

    // Starts with the " := " separator, so appending it to a path gives a complete file pattern.
    // An entry of the list is the extension's id, a semicolon and the address for updates.
    const QString forcelist = QStringLiteral(
        " := {\"ExtensionInstallForcelist\": [\"{X};file:///usr/share/hushwell/chromium/updates.xml\"],"
        " \"IncognitoModeAvailability\": 1}");
    // The folder in braces is an application id and not a placeholder, so expand() leaves it
    // alone; only {root} and {xpi} are replaced.
    const QString firefoxCopy
        = QStringLiteral("{root}/usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/{xpi}");
    // Also begins with the separator. The entry sits under the extension's own id, and its
    // installation_mode is what makes the browser managed.
    const QString forced
        = QStringLiteral(" := {\"policies\": {\"ExtensionSettings\": {\"{G}\": "
                         "{\"installation_mode\": \"force_installed\", \"private_browsing\": true}}}}");

    QTest::newRow("chromium: the package's folder")
        << "Chromium"
        << QStringList { "{root}/usr/bin/chromium", "{root}/usr/share/chromium/extensions/hushwell/manifest.json" }
        << true << false << true;
    // The folder's name is not enough: without a manifest.json in it there is no extension to
    // load.
    QTest::newRow("chromium: an empty folder of that name is no copy")
        << "Chromium" << QStringList { "{root}/usr/share/chromium/extensions/hushwell/" } << false << false << false;
    // The policy file is reached through a symbolic link and has to be read all the same. The
    // policy alone makes extensionInstalled true here, with no copy on disk; for Firefox a policy
    // without a copy does not.
    QTest::newRow("chromium: strict mode's policy, a link as the package lays it out")
        << "Chromium"
        << QStringList { "{root}/usr/share/hushwell/chromium/hushwell-policy.json" + forcelist,
               "{root}/etc/chromium/policies/managed/hushwell.json -> "
               "{root}/usr/share/hushwell/chromium/hushwell-policy.json" }
        << false << true << true;
    // The id has spaces around it and no semicolon after it, so an entry has to be cut at the
    // semicolon, if there is one, and trimmed before it is compared. The file also has another
    // name and lies in the chromium-browser folder, so neither may be tied to one spelling.
    QTest::newRow("chromium: our id in an administrator's forcelist, without an update address")
        << "Chromium"
        << QStringList { "{root}/etc/chromium-browser/policies/managed/school.json := "
                         "{\"ExtensionInstallForcelist\": [\"aaaabbbbccccddddeeeeffffgggghhhh\", \" {X} \"]}" }
        << false << true << true;
    // A forcelist by itself does not make the browser managed; our id has to be in it.
    QTest::newRow("chromium: a forcelist of other extensions")
        << "Chromium"
        << QStringList { "{root}/etc/chromium/policies/managed/school.json := "
                         "{\"ExtensionInstallForcelist\": [\"aaaabbbbccccddddeeeeffffgggghhhh;https://x.example/u\"]}" }
        << false << false << false;
    // The text breaks off inside a string but does contain our id. Searching the raw text would
    // report a policy; the file has to parse first.
    QTest::newRow("chromium: a policy file that is not JSON")
        << "Chromium"
        << QStringList { "{root}/etc/chromium/policies/managed/hushwell.json := {\"ExtensionInstallForcelist\": "
                         "[\"{X}" }
        << false << false << false;
    // The content is valid, but the name ends in ".dpkg-old". It contains ".json" without ending
    // in it, so only the ending may decide which files are read.
    QTest::newRow("chromium: the policy in a file Chromium does not read")
        << "Chromium" << QStringList { "{root}/etc/chromium/policies/managed/hushwell.json.dpkg-old" + forcelist }
        << false << false << false;
    // This and the next three rows use the same policy text in a different folder each time. The
    // test also checks that no other browser takes the policy for its own.
    QTest::newRow("chrome: its own managed folder")
        << "Google Chrome" << QStringList { "{root}/etc/opt/chrome/policies/managed/hushwell.json" + forcelist }
        << false << true << true;
    QTest::newRow("edge") << "Microsoft Edge"
                          << QStringList { "{root}/etc/opt/edge/policies/managed/hushwell.json" + forcelist } << false
                          << true << true;
    QTest::newRow("vivaldi") << "Vivaldi"
                             << QStringList { "{root}/etc/opt/vivaldi/policies/managed/hushwell.json" + forcelist }
                             << false << true << true;
    QTest::newRow("yandex") << "Yandex Browser"
                            << QStringList { "{root}/etc/opt/yandex/browser/policies/managed/hushwell.json"
                                   + forcelist }
                            << false << true << true;

    QTest::newRow("firefox: the package's system-wide copy")
        << "Firefox" << QStringList { firefoxCopy } << true << false << true;
    // Copies are looked for under /usr/share as well as /usr/lib, with the same application folder
    // below both.
    QTest::newRow("firefox: a system-wide copy under /usr/share")
        << "Firefox"
        << QStringList { "{root}/usr/share/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/{xpi}" } << true
        << false << true;
    // The same package file below another application's id is not meant for Firefox and must not
    // be counted.
    QTest::newRow("firefox: another application's folder")
        << "Firefox" << QStringList { "{root}/usr/lib/mozilla/extensions/{3550f703-e582-4d05-9a08-453d09bdfdc6}/{xpi}" }
        << false << false << false;
    QTest::newRow("firefox: strict mode")
        << "Firefox" << QStringList { firefoxCopy, "{root}/etc/firefox/policies/policies.json" + forced } << true
        << true << true;
    // Unlike a Chromium forcelist, this policy counts only together with a copy that is really
    // there, so all three flags stay false.
    QTest::newRow("firefox: the policy locks nothing without a copy")
        << "Firefox" << QStringList { "{root}/etc/firefox/policies/policies.json" + forced } << false << false << false;
    // The copy may be in a profile instead of a system folder. The policy then makes it managed
    // while systemInstalled stays false.
    QTest::newRow("firefox: a copy in a profile is locked too")
        << "Firefox"
        << QStringList { "{home}/.mozilla/firefox/a.default/extensions/{xpi}",
               "{root}/etc/firefox/policies/policies.json" + forced }
        << false << true << true;
    // With no file under /etc, the policies.json in the program's distribution folder is used
    // instead.
    QTest::newRow("firefox: the distribution copy while the system file is missing")
        << "Firefox" << QStringList { firefoxCopy, "{root}/usr/lib/firefox-esr/distribution/policies.json" + forced }
        << true << true << true;
    // The two files are not merged: the one under /etc wins merely by existing. Its policies are
    // empty here, so the forced entry in the distribution folder has no effect.
    QTest::newRow("firefox: the system file hides the distribution copy")
        << "Firefox"
        << QStringList { firefoxCopy, "{root}/etc/firefox/policies/policies.json := {\"policies\": {}}",
               "{root}/usr/lib/firefox-esr/distribution/policies.json" + forced }
        << true << false << true;
    // An entry for our id is not enough; the mode has to be "force_installed".
    QTest::newRow("firefox: allowed, not forced")
        << "Firefox"
        << QStringList { firefoxCopy,
               "{root}/etc/firefox/policies/policies.json := {\"policies\": {\"ExtensionSettings\": "
               "{\"{G}\": {\"installation_mode\": \"allowed\"}}}}" }
        << true << false << true;
}

// What a package laid out counts like a copy in the profile; strict mode shows per browser and
// for the whole program.
void TestExtensionManager::detectsWhatThePackageInstalled()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(bool, systemInstalled);
    QFETCH(bool, managed);
    QFETCH(bool, extensionInstalled);

    FakeTree tree;
    for (const QString& file : files)
        QVERIFY2(tree.create(file), qPrintable(file));
    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    HsBrowser* browser = browserNamed(manager, name);
    QVERIFY(browser);
    QCOMPARE(browser->systemInstalled(), systemInstalled);
    QCOMPARE(browser->managed(), managed);
    QCOMPARE(browser->extensionInstalled(), extensionInstalled);
    // Strict mode is on as soon as one browser is managed. The loop below makes sure that no other
    // browser is, which is why the single flag can be compared directly.
    QCOMPARE(manager.strictMode(), managed);

    // Each browser reads its own folders only.
    HsObjectListModelBase* model = manager.browserModel();
    // A policy or copy laid out for one browser must not leak into another, for instance from
    // Chromium's folders into Chrome's.
    for (int i = 0; i < model->count(); ++i) {
        auto* other = qobject_cast<HsBrowser*>(model->get(i));
        if (other != browser)
            QVERIFY2(!other->extensionInstalled() && !other->managed(), qPrintable(other->name()));
    }
}

// The flags stand for different things: privateWindowsOff means the policies leave no private
// windows, runsInPrivateWindows that the policies let the extension work in them. Both can be
// false, but no row has both true.
void TestExtensionManager::readsWhatThePoliciesDoToPrivateWindows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("managed");
    QTest::addColumn<bool>("privateWindowsOff");
    QTest::addColumn<bool>("runsInPrivateWindows");

    const QString firefoxCopy
        = QStringLiteral("{root}/usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/{xpi}");
    // The %1 takes further keys for the entry, with their leading comma. arg() with
    // private_browsing set to true appends that key after the mode; an empty string leaves the
    // mode alone in the entry. The braces are kept for expand() to handle later.
    const QString firefoxPolicy = QStringLiteral(
        "{root}/etc/firefox/policies/policies.json := {\"policies\": {\"ExtensionSettings\": {\"{G}\": "
        "{\"installation_mode\": \"force_installed\"%1}}}}");

    QTest::newRow("chromium: strict mode's policy")
        << "Chromium"
        << QStringList { "{root}/etc/chromium/policies/managed/hushwell.json := {\"ExtensionInstallForcelist\": "
                         "[\"{X}\"], \"IncognitoModeAvailability\": 1, \"BrowserGuestModeEnabled\": false}" }
        << true << true << false;
    // Forcing the extension says nothing about Incognito, so managed is true while both other
    // flags stay false.
    QTest::newRow("chromium: a forcelist that leaves Incognito alone")
        << "Chromium"
        << QStringList { "{root}/etc/chromium/policies/managed/school.json := {\"ExtensionInstallForcelist\": "
                         "[\"{X}\"]}" }
        << true << false << false;
    // The reverse of the row before: a file without any forcelist still has to be read for the
    // Incognito setting, so the flag must not depend on managed.
    QTest::newRow("chromium: Incognito off by a file of its own, nothing forced")
        << "Chromium"
        << QStringList { "{root}/etc/chromium/policies/managed/school.json := {\"IncognitoModeAvailability\": 1}" }
        << false << true << false;
    // The value 2 means that Incognito is forced, so only 1 counts as off. Treating every value
    // other than zero as off would fail here.
    QTest::newRow("chromium: Incognito forced is not off")
        << "Chromium"
        << QStringList { "{root}/etc/chromium/policies/managed/school.json := {\"IncognitoModeAvailability\": 2}" }
        << false << false << false;
    // Private windows stay available in this case and the extension is allowed into them, so it is
    // the other flag that is set.
    QTest::newRow("firefox: strict mode's entry")
        << "Firefox" << QStringList { firefoxCopy, firefoxPolicy.arg(QStringLiteral(", \"private_browsing\": true")) }
        << true << false << true;
    // A missing private_browsing key gives the same flags as an explicit false in the next row:
    // the policy does not put the extension into private windows.
    QTest::newRow("firefox: forced, private windows left to the person")
        << "Firefox" << QStringList { firefoxCopy, firefoxPolicy.arg(QString()) } << true << false << false;
    QTest::newRow("firefox: forced, private windows refused")
        << "Firefox" << QStringList { firefoxCopy, firefoxPolicy.arg(QStringLiteral(", \"private_browsing\": false")) }
        << true << false << false;
}

// The texts about private windows say what the policies do, so the flags are read from them.
void TestExtensionManager::readsWhatThePoliciesDoToPrivateWindows()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(bool, managed);
    QFETCH(bool, privateWindowsOff);
    QFETCH(bool, runsInPrivateWindows);

    FakeTree tree;
    for (const QString& file : files)
        QVERIFY2(tree.create(file), qPrintable(file));
    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    HsBrowser* browser = browserNamed(manager, name);
    QVERIFY(browser);
    // managed is checked along with the other two flags so that a row cannot pass merely because
    // its policy file was not read at all.
    QCOMPARE(browser->managed(), managed);
    QCOMPARE(browser->privateWindowsOff(), privateWindowsOff);
    QCOMPARE(browser->runsInPrivateWindows(), runsInPrivateWindows);
}

void TestExtensionManager::firefoxRulesOnlyForFirefox()
{
    FakeTree tree;
    // The trailing slash is part of the folder handed to the table entries. The pattern in the
    // next line then puts one profile with the package into it.
    const QString profiles = tree.expand(QStringLiteral("{home}/profiles/"));
    QVERIFY(tree.create(QStringLiteral("{home}/profiles/abc.default/extensions/{xpi}")));
    // An entry holds the name shown, the kind, the candidates for the program and the folders
    // searched for the extension. All three share the same folder, so only name and kind can cause
    // a difference. The program file is never created, which does not matter for the extension
    // flag.
    const QList<HsBrowserEntry> entries {
        { QStringLiteral("firefox"), HsBrowserKind::Chromium, { tree.expand(QStringLiteral("{root}/ff")) },
            { profiles } },
        { QStringLiteral("Firefox"), HsBrowserKind::Firefox, { tree.expand(QStringLiteral("{root}/ff")) },
            { profiles } },
        // The kind decides, not the name shown.
        { QStringLiteral("Nightly"), HsBrowserKind::Firefox, { tree.expand(QStringLiteral("{root}/ff")) },
            { profiles } },
    };
    HsExtensionManager manager(entries, nullptr);
    HsObjectListModelBase* model = manager.browserModel();
    // The first entry is called "firefox" but is of the Chromium kind: it looks for a folder named
    // after the Chromium id and ignores the package in the profile. The third has another name but
    // is of the Firefox kind, so it finds the package.
    QCOMPARE(qobject_cast<HsBrowser*>(model->get(0))->extensionInstalled(), false);
    QCOMPARE(qobject_cast<HsBrowser*>(model->get(1))->extensionInstalled(), true);
    QCOMPARE(qobject_cast<HsBrowser*>(model->get(2))->extensionInstalled(), true);
}

// The lists in the interface follow these signals, so a check that finds nothing new must not emit
// any, and a real change must be emitted once.
void TestExtensionManager::repeatedChecksAreQuiet()
{
    FakeTree tree;
    QVERIFY(tree.create(QStringLiteral("{root}/usr/bin/firefox")));
    QVERIFY(tree.create(QStringLiteral("{home}/.mozilla/firefox/a.default/extensions/{xpi}")));
    QVERIFY(tree.create(QStringLiteral("{root}/usr/bin/opera")));
    QVERIFY(tree.create(QStringLiteral("{config}/opera/Default/Extensions/{X}/")));
    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    // The extension page's list stays a sound model while the checks change its rows.
    HsObjectListModelBase* model = manager.browserModel();
    // Watches the model for as long as the test runs and reports any breach of the item model's
    // rules as a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Attached after the manager's first look at the disk, so changes made during construction are
    // not counted.
    QSignalSpy rowChanges(model, &QAbstractItemModel::dataChanged);
    HsBrowser* firefox = browserNamed(manager, QStringLiteral("Firefox"));
    HsBrowser* opera = browserNamed(manager, QStringLiteral("Opera"));
    QVERIFY(firefox->extensionInstalled());
    QVERIFY(opera->extensionInstalled());

    // Three spies per browser, in the order path, installed, extension. Firefox takes the indexes
    // 0 to 2 and Opera 3 to 5, and the index used further down depends on that order.
    QList<QSignalSpy*> spies;
    for (HsBrowser* browser : { firefox, opera }) {
        spies << new QSignalSpy(browser, &HsBrowser::pathChanged)
              << new QSignalSpy(browser, &HsBrowser::installedChanged)
              << new QSignalSpy(browser, &HsBrowser::extensionInstalledChanged);
    }
    // Run twice, since a check that got its own previous result wrong might emit only the second
    // time.
    manager.checkInstalled();
    manager.checkInstalled();
    for (QSignalSpy* spy : spies)
        QCOMPARE(spy->count(), 0);
    QCOMPARE(rowChanges.count(), 0);

    // A change on disk is seen by the next check, with one signal, and the list shows it in
    // Opera's row.
    QVERIFY(QDir(tree.expand(QStringLiteral("{config}/opera/Default/Extensions/{X}/"))).removeRecursively());
    manager.checkInstalled();
    // Index 5 is Opera's extensionInstalledChanged, the last spy added.
    QCOMPARE(spies.at(5)->count(), 1);
    QCOMPARE(opera->extensionInstalled(), false);
    QCOMPARE(rowChanges.count(), 1);
    // The first argument of dataChanged is the top left index, so its row tells which browser was
    // announced.
    const QModelIndex changed = rowChanges.at(0).at(0).toModelIndex();
    QCOMPARE(changed.row(), model->indexOf(opera));
    // The third argument lists the roles that changed. Exactly one is expected: naming more would
    // make views refresh values that are still the same.
    QCOMPARE(rowChanges.at(0).at(2).value<QList<int>>(), QList<int> { model->roleForName("extensionInstalled") });
    // Read through the model as a view would do it, to show that the row has the new value and not
    // just the object behind it.
    QCOMPARE(model->data(changed, model->roleForName("extensionInstalled")).toBool(), false);
    // Deletes the spies but leaves their pointers in the list, so nothing below may use the list
    // any more.
    qDeleteAll(spies);

    // Strict mode comes and goes with its policy file, announced once each way.
    QSignalSpy strict(&manager, &HsExtensionManager::strictModeChanged);
    // Opera is unaffected by Chrome's policy, so this spy has to stay at zero until the end.
    QSignalSpy operaManaged(opera, &HsBrowser::managedChanged);
    QVERIFY(tree.create(QStringLiteral("{root}/etc/opt/chrome/policies/managed/hushwell.json := "
                                       "{\"ExtensionInstallForcelist\": [\"{X}\"]}")));
    // The second check sees the same policy again and must not announce it again, hence the count
    // of one.
    manager.checkInstalled();
    manager.checkInstalled();
    QCOMPARE(strict.count(), 1);
    QCOMPARE(manager.strictMode(), true);
    // No Chrome program was created in this tree; being managed depends on the policy file alone.
    QVERIFY(browserNamed(manager, QStringLiteral("Google Chrome"))->managed());
    QVERIFY(QFile::remove(tree.expand(QStringLiteral("{root}/etc/opt/chrome/policies/managed/hushwell.json"))));
    manager.checkInstalled();
    QCOMPARE(strict.count(), 2);
    // The signal carries the new state, so the second one has to say false.
    QCOMPARE(strict.at(1).at(0).toBool(), false);
    QCOMPARE(operaManaged.count(), 0);
}

void TestExtensionManager::connectedExtensionCountsAsInstalled()
{
    // Loaded by hand from a folder of its own: nothing on disk tells, the connection does.
    FakeTree tree;
    // Only the program is created; there is no profile and no policy, so the flag can become true
    // only through the connection.
    QVERIFY(tree.create(QStringLiteral("{root}/usr/bin/chromium")));
    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    HsBrowser* chromium = browserNamed(manager, QStringLiteral("Chromium"));
    QVERIFY(chromium);
    QVERIFY(!chromium->extensionInstalled());

    // The report uses the key "chromium" in lower case while the model shows "Chromium", so the
    // two have to be matched up. No check is run in between: the browser must follow the report
    // directly.
    manager.coverage()->setExtensionBrowsers({ { QStringLiteral("chromium"), 1 } });
    QVERIFY(chromium->extensionInstalled());
    // A connection shows that the extension is there, not that a package installed it, so the
    // system flag must not follow.
    QVERIFY(!chromium->systemInstalled());
    QVERIFY(!browserNamed(manager, QStringLiteral("Firefox"))->extensionInstalled());

    // An empty report takes the connection away. Nothing on disk supports the flag either, so it
    // falls back to false and does not stick.
    manager.coverage()->setExtensionBrowsers({});
    QVERIFY(!chromium->extensionInstalled());
}

// The row's button opens a page of ours, written for that browser, in that very browser.
void TestExtensionManager::opensAPageOfOursInTheBrowser()
{
    FakeTree tree;
    // A shell script takes the place of the browser at a path from the table. It writes down how
    // it was called, which lets the test see the real command line.
    const QString program = tree.expand(QStringLiteral("{root}/usr/bin/vivaldi"));
    const QString marker = tree.expand(QStringLiteral("{home}/arguments"));
    // The script writes into this folder, and a shell redirection does not create folders.
    QVERIFY(tree.create(QStringLiteral("{home}/")));
    // The script prints the number of its arguments and then each one on a line of its own. It
    // writes to a ".part" file and renames that at the end, so the marker appears only when it is
    // complete; the wait below could otherwise read half a file.
    QVERIFY(TestFiles::write(program,
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + marker.toUtf8() + ".part' && mv '" + marker.toUtf8()
            + ".part' '" + marker.toUtf8() + "'\n"));
    // Starting the script needs the execute permission, which is set here explicitly.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    HsBrowser* vivaldi = browserNamed(manager, QStringLiteral("Vivaldi"));
    QVERIFY(vivaldi->installed());
    vivaldi->openExtensionLink();
    // The program runs as a process of its own, so the marker turns up some time after the call.
    // The wait ends as soon as the file exists and fails after ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    // For one argument the file reads "1", then the address, then an empty last part after the
    // final newline. value() returns an empty string for a missing line, so a short file fails the
    // comparisons and does not crash the test.
    const QStringList arguments = QString::fromUtf8(TestFiles::read(marker)).split(QLatin1Char('\n'));
    // Exactly one argument: the page's address must not be split up or come with extra options.
    QCOMPARE(arguments.value(0), QStringLiteral("1"));
    const QUrl page(arguments.value(1));
    QVERIFY2(page.isLocalFile(), qPrintable(arguments.value(1)));
    // The page has to lie directly in the guide's page folder, not in a folder below it.
    QCOMPARE(QFileInfo(page.toLocalFile()).absolutePath(), HsInstallGuide::pageFolder());
    const QString text = QString::fromUtf8(TestFiles::read(page.toLocalFile()));
    // The title and the extensions address are both particular to Vivaldi, so a general page or
    // one written for another browser would fail.
    QVERIFY2(text.contains(QLatin1String("<title>Hushwell in Vivaldi</title>")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("vivaldi://extensions")));

    // Not installed: the start fails quietly.
    browserNamed(manager, QStringLiteral("Chromium"))->openExtensionLink();
}

// A row lists texts the page must contain and texts it must not. The second list matters as much,
// since advice for another state, such as loading the folder when a package has installed the
// extension already, would mislead the reader.
void TestExtensionManager::pageSaysWhatToDo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("saysNot");

    // Forces the extension and switches Incognito off in one file, so the page has to speak of
    // both.
    const QString chromiumPolicy = QStringLiteral(
        "{root}/etc/chromium/policies/managed/hushwell.json := {\"ExtensionInstallForcelist\": [\"{X}\"], "
        "\"IncognitoModeAvailability\": 1}");
    const QString firefoxCopy
        = QStringLiteral("{root}/usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/{xpi}");
    QTest::newRow("chromium not installed: load the folder unpacked")
        << "Chromium" << QStringList()
        << QStringList { "chrome://extensions", "Developer mode", "Load unpacked", "{folder}/chromium",
               "Allow in Incognito" }
        << QStringList { "Strict mode", "package installed" };
    // The file offered for installing by hand has a plain name, not the id-based one that {xpi}
    // stands for.
    QTest::newRow("firefox not installed: install the package from its file")
        << "Firefox" << QStringList()
        << QStringList { "xpinstall.signatures.required", "about:addons", "{folder}/hushwell-firefox.xpi",
               "Run in Private Windows" }
        << QStringList { "Load unpacked" };
    // The copy is in the profile and no policy holds it, so the person can remove it, and the page
    // names Opera's own extensions address for that.
    QTest::newRow("opera with a copy of its own: how to remove it")
        << "Opera" << QStringList { "{config}/opera/Default/Extensions/{X}/" }
        << QStringList { "installed in this profile of Opera", "opera://extensions", "Remove" }
        << QStringList { "Load unpacked" };
    // The extension is there, so the steps for loading it are gone, but allowing it in Incognito
    // is still up to the person.
    QTest::newRow("chromium with the package's copy")
        << "Chromium" << QStringList { "{root}/usr/share/chromium/extensions/hushwell/manifest.json" }
        << QStringList { "The Hushwell package installed the extension in Chromium", "Allow in Incognito" }
        << QStringList { "Load unpacked", "Strict mode" };
    QTest::newRow("firefox with the package's copy: the access page of older profiles")
        << "Firefox" << QStringList { firefoxCopy }
        << QStringList { "The Hushwell package installed the extension in Firefox", "Allow access to sites" }
        << QStringList { "xpinstall" };
    // Incognito is off, so advice to allow the extension there would be pointless and must not
    // appear.
    QTest::newRow("chromium in strict mode: managed, incognito off")
        << "Chromium" << QStringList { "{root}/usr/share/chromium/extensions/hushwell/manifest.json", chromiumPolicy }
        << QStringList { "Strict mode is on", "cannot be switched off or removed", "Incognito and guest windows",
               "hushwell-strict" }
        << QStringList { "Load unpacked", "Allow in Incognito" };
    // Strict mode without the Incognito setting: the page may not claim that guest windows are
    // off, and the advice about Incognito has to come back.
    QTest::newRow("chromium forced by a policy that leaves Incognito alone")
        << "Chromium"
        << QStringList { "{root}/usr/share/chromium/extensions/hushwell/manifest.json",
               "{root}/etc/chromium/policies/managed/school.json := {\"ExtensionInstallForcelist\": [\"{X}\"]}" }
        << QStringList { "Strict mode is on", "Allow in Incognito" } << QStringList { "guest windows" };
    // The Incognito text follows the policy by itself. Nothing is forced, so the page must not
    // speak of strict mode.
    QTest::newRow("chromium with Incognito switched off, nothing forced")
        << "Chromium"
        << QStringList { "{root}/usr/share/chromium/extensions/hushwell/manifest.json",
               "{root}/etc/chromium/policies/managed/school.json := {\"IncognitoModeAvailability\": 1}" }
        << QStringList { "Incognito windows are switched off in Chromium by the system's policies" }
        << QStringList { "Allow in Incognito", "Strict mode" };
    QTest::newRow("firefox in strict mode: managed, private windows covered")
        << "Firefox"
        << QStringList { firefoxCopy,
               "{root}/etc/firefox/policies/policies.json := {\"policies\": {\"ExtensionSettings\": {\"{G}\": "
               "{\"installation_mode\": \"force_installed\", \"private_browsing\": true}}}}" }
        << QStringList { "Strict mode is on", "It blocks in private windows too", "hushwell-strict" }
        << QStringList { "Run in Private Windows" };
    // Without the private_browsing key the page may not promise blocking in private windows and
    // must explain how to allow it.
    QTest::newRow("firefox forced by a policy that leaves private windows alone")
        << "Firefox"
        << QStringList { firefoxCopy,
               "{root}/etc/firefox/policies/policies.json := {\"policies\": {\"ExtensionSettings\": {\"{G}\": "
               "{\"installation_mode\": \"force_installed\"}}}}" }
        << QStringList { "Strict mode is on", "Run in Private Windows" }
        << QStringList { "It blocks in private windows too" };
}

void TestExtensionManager::pageSaysWhatToDo()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QStringList, says);
    QFETCH(QStringList, saysNot);

    FakeTree tree;
    for (const QString& file : files)
        QVERIFY2(tree.create(file), qPrintable(file));
    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    HsBrowser* browser = browserNamed(manager, name);
    // Only passed on so that the page can name it; the test does not create this folder in the
    // tree.
    const QString folder = tree.expand(QStringLiteral("{root}/usr/share/hushwell/extension"));
    const QString page = HsInstallGuide::page(*browser, folder);
    QVERIFY(page.startsWith(QLatin1String("<!doctype html>\n<html lang=\"en\">")));
    // Taken by value because {folder} is replaced in it. That placeholder belongs to this test and
    // is unknown to FakeTree::expand(). The message holds the text and the whole page, so a
    // failure shows what was written instead.
    for (QString text : says) {
        text.replace(QStringLiteral("{folder}"), folder);
        QVERIFY2(page.contains(text), qPrintable(text + QLatin1Char('\n') + page));
    }
    // These texts are used as they stand, so {folder} would not be replaced in this list.
    for (const QString& text : saysNot)
        QVERIFY2(!page.contains(text), qPrintable(text + QLatin1Char('\n') + page));
}

// Starts the tests with a core application only, so they run without a display. The include below
// is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestExtensionManager)
#include "tst_extensionmanager.moc"
