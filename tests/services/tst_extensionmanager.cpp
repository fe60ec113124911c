#include "hsbrowser.h"
#include "hsbrowsertable.h"
#include "hsconstants.h"
#include "hsextensionmanager.h"
#include "qqmlobjectlistmodel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString& chromiumId = HsConstants::chromiumExtensionId;
const QString& firefoxPackage = HsConstants::firefoxExtensionFile;

// A fake file system under a temporary folder, with the base folders of both tables.
class FakeTree {
public:
    FakeTree()
        : root(dir.path() + QStringLiteral("/root"))
        , home(dir.path() + QStringLiteral("/home/user"))
        , config(dir.path() + QStringLiteral("/home/user/.config"))
        , data(dir.path() + QStringLiteral("/home/user/.local/share"))
        , local(dir.path() + QStringLiteral("/C:/Users/user/AppData/Local"))
    { }

    // {root}, {home}, {config}, {data}, {L}, {R} and {D} stand for the base folders; a trailing "/"
    // makes a folder, "link -> target" a symbolic link, anything else an empty file.
    QString expand(QString path) const
    {
        return path.replace(QStringLiteral("{root}"), root)
            .replace(QStringLiteral("{home}"), home)
            .replace(QStringLiteral("{config}"), config)
            .replace(QStringLiteral("{data}"), data)
            .replace(QStringLiteral("{L}"), local)
            .replace(QStringLiteral("{R}"), dir.path() + QStringLiteral("/C:/Users/user/AppData/Roaming"))
            .replace(QStringLiteral("{D}"), dir.path() + QStringLiteral("/C"))
            .replace(QStringLiteral("{X}"), chromiumId)
            .replace(QStringLiteral("{xpi}"), firefoxPackage);
    }

    bool create(const QString& pattern) const
    {
        const QString path = expand(pattern);
        const qsizetype arrow = path.indexOf(QLatin1String(" -> "));
        if (arrow > 0) {
            const QString link = path.left(arrow);
            return QDir().mkpath(QFileInfo(link).absolutePath()) && QFile::link(path.mid(arrow + 4), link);
        }
        if (path.endsWith(QLatin1Char('/')))
            return QDir().mkpath(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    QList<HsBrowserEntry> table(const QString& platform) const
    {
        return platform == QLatin1String("windows") ? HsBrowserTable::windowsBrowsers(local)
                                                    : HsBrowserTable::linuxBrowsers(root, home, config, data);
    }

    QTemporaryDir dir;
    QString root;
    QString home;
    QString config;
    QString data;
    QString local;
};

HsBrowser* browserNamed(HsExtensionManager& manager, const QString& name)
{
    QQmlObjectListModelBase* model = manager.browserModel();
    for (int i = 0; i < model->count(); ++i) {
        auto* browser = qobject_cast<HsBrowser*>(model->get(i));
        if (browser && browser->name() == name)
            return browser;
    }
    return nullptr;
}
} // namespace

class TestExtensionManager : public QObject {
    Q_OBJECT

private slots:
    void idsAreTheExtensionsOwn();
    void tablesInModelOrder_data();
    void tablesInModelOrder();
    void detects_data();
    void detects();
    void firefoxRulesOnlyForFirefox();
    void repeatedChecksAreQuiet();
    void opensTheStorePageInTheBrowser();
};

// The ids looked for are those the extension's manifests are built with.
void TestExtensionManager::idsAreTheExtensionsOwn()
{
    QFile file(QStringLiteral(HS_EXTENSION_IDENTITY_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject identity = QJsonDocument::fromJson(file.readAll()).object();
    const QString chromium = identity.value("chromium").toObject().value("id").toString();
    const QString gecko = identity.value("firefox").toObject().value("id").toString();
    QCOMPARE(chromium.size(), 32);
    QCOMPARE(HsConstants::chromiumExtensionId, chromium);
    QCOMPARE(HsConstants::firefoxExtensionFile, gecko + QStringLiteral(".xpi"));
    QVERIFY(HsConstants::chromeStoreUrl.endsWith(QLatin1Char('/') + chromium));
}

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
    FakeTree tree;
    HsExtensionManager manager(tree.table(platform), nullptr);
    QQmlObjectListModelBase* model = manager.browserModel();
    QStringList seen;
    for (int i = 0; i < model->count(); ++i) {
        auto* browser = qobject_cast<HsBrowser*>(model->get(i));
        QVERIFY(browser);
        QCOMPARE(browser->parent(), model);
        seen << browser->name();
        QCOMPARE(browser->storeUrl(),
            browser->name() == QLatin1String("Firefox") ? HsConstants::firefoxStoreUrl : HsConstants::chromeStoreUrl);
        QCOMPARE(browser->installed(), false);
        QCOMPARE(browser->extensionInstalled(), false);
        QCOMPARE(browser->path(), browser->pathList().first());
    }
    QCOMPARE(seen, names);
}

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
    QTest::newRow("linux chrome with extension")
        << "linux"
        << "Google Chrome"
        << QStringList { "{root}/opt/google/chrome/chrome", "{config}/google-chrome/Default/Extensions/{X}/" }
        << "{root}/opt/google/chrome/chrome" << true << true;
    QTest::newRow("linux no candidate, extension still examined")
        << "linux"
        << "Vivaldi" << QStringList { "{config}/vivaldi/Default/Extensions/{X}/" } << "{root}/usr/bin/vivaldi" << false
        << true;
    QTest::newRow("linux candidate is a folder")
        << "linux"
        << "Chromium" << QStringList { "{root}/usr/bin/chromium/" } << "{root}/usr/bin/chromium" << false << false;
    QTest::newRow("linux extension id as a file")
        << "linux"
        << "Chromium" << QStringList { "{config}/chromium/Default/Extensions/{X}" } << "{root}/usr/bin/chromium"
        << false << false;
    QTest::newRow("linux opera second extension folder")
        << "linux"
        << "Opera"
        << QStringList { "{root}/usr/lib/x86_64-linux-gnu/opera/opera", "{config}/opera/Default/Extensions/{X}/" }
        << "{root}/usr/lib/x86_64-linux-gnu/opera/opera" << true << true;
    QTest::newRow("linux firefox second profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/usr/bin/firefox-esr", "{home}/.mozilla/firefox/abc.default/extensions/",
               "{home}/.mozilla/firefox/xyz.default-release/extensions/{xpi}" }
        << "{root}/usr/bin/firefox-esr" << true << true;
    QTest::newRow("linux firefox package in no profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/usr/bin/firefox", "{home}/.mozilla/firefox/abc.default/extensions/",
               "{home}/.mozilla/firefox/xyz.default-release/" }
        << "{root}/usr/bin/firefox" << true << false;
    QTest::newRow("linux firefox profile without .default")
        << "linux"
        << "Firefox" << QStringList { "{home}/.mozilla/firefox/work/extensions/{xpi}" } << "{root}/usr/bin/firefox"
        << false << false;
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
    QTest::newRow("linux snap firefox profile without .default")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/snap/bin/firefox",
               "{home}/snap/firefox/common/.mozilla/firefox/work/extensions/{xpi}" }
        << "{root}/snap/bin/firefox" << true << false;
    QTest::newRow("linux firefox package, extension in the flatpak profile")
        << "linux"
        << "Firefox"
        << QStringList { "{root}/usr/bin/firefox-esr", "{home}/.mozilla/firefox/abc.default/extensions/",
               "{home}/.var/app/org.mozilla.firefox/.mozilla/firefox/q1.default-release/extensions/{xpi}" }
        << "{root}/usr/bin/firefox-esr" << true << true;
    QTest::newRow("linux user flatpak firefox")
        << "linux"
        << "Firefox"
        << QStringList { "{data}/flatpak/app/org.mozilla.firefox/current/active/export/bin/org.mozilla.firefox",
               "{data}/flatpak/exports/bin/org.mozilla.firefox -> "
               "{data}/flatpak/app/org.mozilla.firefox/current/active/export/bin/org.mozilla.firefox" }
        << "{data}/flatpak/exports/bin/org.mozilla.firefox" << true << false;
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
    QTest::newRow("windows no candidate")
        << "windows"
        << "Microsoft Edge" << QStringList() << "{D}:/Program Files (x86)/Microsoft/Edge/Application/msedge.exe"
        << false << false;
    QTest::newRow("windows opera second extension folder")
        << "windows"
        << "Opera"
        << QStringList { "{L}/Programs/Opera/opera.exe", "{R}/Opera Software/Opera Stable/Default/Extensions/{X}/" }
        << "{L}/Programs/Opera/opera.exe" << true << true;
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
    for (const QString& file : files)
        QVERIFY2(tree.create(file), qPrintable(file));

    HsExtensionManager manager(tree.table(platform), nullptr);
    HsBrowser* browser = browserNamed(manager, name);
    QVERIFY(browser);
    QCOMPARE(browser->path(), tree.expand(path));
    QCOMPARE(browser->installed(), installed);
    QCOMPARE(browser->extensionInstalled(), extensionInstalled);

    // Every other browser of the table found nothing.
    QQmlObjectListModelBase* model = manager.browserModel();
    for (int i = 0; i < model->count(); ++i) {
        auto* other = qobject_cast<HsBrowser*>(model->get(i));
        if (other != browser) {
            QVERIFY2(!other->installed(), qPrintable(other->name()));
            QVERIFY2(!other->extensionInstalled(), qPrintable(other->name()));
        }
    }
}

void TestExtensionManager::firefoxRulesOnlyForFirefox()
{
    FakeTree tree;
    const QString profiles = tree.expand(QStringLiteral("{home}/profiles/"));
    QVERIFY(tree.create(QStringLiteral("{home}/profiles/abc.default/extensions/{xpi}")));
    const QList<HsBrowserEntry> entries {
        { QStringLiteral("firefox"), { tree.expand(QStringLiteral("{root}/ff")) }, { profiles }, QString() },
        { QStringLiteral("Firefox"), { tree.expand(QStringLiteral("{root}/ff")) }, { profiles }, QString() },
    };
    HsExtensionManager manager(entries, nullptr);
    QQmlObjectListModelBase* model = manager.browserModel();
    QCOMPARE(qobject_cast<HsBrowser*>(model->get(0))->extensionInstalled(), false);
    QCOMPARE(qobject_cast<HsBrowser*>(model->get(1))->extensionInstalled(), true);
}

void TestExtensionManager::repeatedChecksAreQuiet()
{
    FakeTree tree;
    QVERIFY(tree.create(QStringLiteral("{root}/usr/bin/firefox")));
    QVERIFY(tree.create(QStringLiteral("{home}/.mozilla/firefox/a.default/extensions/{xpi}")));
    QVERIFY(tree.create(QStringLiteral("{root}/usr/bin/opera")));
    QVERIFY(tree.create(QStringLiteral("{config}/opera/Default/Extensions/{X}/")));
    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    // The extension page's list stays a sound model while the checks change its rows.
    QQmlObjectListModelBase* model = manager.browserModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy rowChanges(model, &QAbstractItemModel::dataChanged);
    HsBrowser* firefox = browserNamed(manager, QStringLiteral("Firefox"));
    HsBrowser* opera = browserNamed(manager, QStringLiteral("Opera"));
    QVERIFY(firefox->extensionInstalled());
    QVERIFY(opera->extensionInstalled());

    QList<QSignalSpy*> spies;
    for (HsBrowser* browser : { firefox, opera }) {
        spies << new QSignalSpy(browser, &HsBrowser::pathChanged)
              << new QSignalSpy(browser, &HsBrowser::installedChanged)
              << new QSignalSpy(browser, &HsBrowser::extensionInstalledChanged);
    }
    manager.checkInstalled();
    manager.checkInstalled();
    for (QSignalSpy* spy : spies)
        QCOMPARE(spy->count(), 0);
    QCOMPARE(rowChanges.count(), 0);

    // A change on disk is seen by the next check, with one signal, and the list shows it in
    // Opera's row.
    QVERIFY(QDir(tree.expand(QStringLiteral("{config}/opera/Default/Extensions/{X}/"))).removeRecursively());
    manager.checkInstalled();
    QCOMPARE(spies.at(5)->count(), 1);
    QCOMPARE(opera->extensionInstalled(), false);
    QCOMPARE(rowChanges.count(), 1);
    const QModelIndex changed = rowChanges.at(0).at(0).toModelIndex();
    QCOMPARE(changed.row(), model->indexOf(opera));
    QCOMPARE(rowChanges.at(0).at(2).value<QList<int>>(), QList<int> { model->roleForName("extensionInstalled") });
    QCOMPARE(model->data(changed, model->roleForName("extensionInstalled")).toBool(), false);
    qDeleteAll(spies);
}

void TestExtensionManager::opensTheStorePageInTheBrowser()
{
    FakeTree tree;
    const QString program = tree.expand(QStringLiteral("{root}/usr/bin/vivaldi"));
    const QString marker = tree.expand(QStringLiteral("{home}/arguments"));
    QVERIFY(tree.create(QStringLiteral("{home}/")));
    {
        QVERIFY(tree.create(QStringLiteral("{root}/usr/bin/vivaldi")));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + marker.toUtf8() + ".part' && mv '"
            + marker.toUtf8() + ".part' '" + marker.toUtf8() + "'\n");
    }
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    HsExtensionManager manager(tree.table(QStringLiteral("linux")), nullptr);
    HsBrowser* vivaldi = browserNamed(manager, QStringLiteral("Vivaldi"));
    QVERIFY(vivaldi->installed());
    vivaldi->openExtensionLink();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QFile file(marker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("1\n") + HsConstants::chromeStoreUrl + "\n");

    // Not installed: the start fails quietly.
    browserNamed(manager, QStringLiteral("Chromium"))->openExtensionLink();
}

QTEST_GUILESS_MAIN(TestExtensionManager)
#include "tst_extensionmanager.moc"
