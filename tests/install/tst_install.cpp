// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowsertable.h"
#include "hsconstants.h"
#include "hscrxfile.h"
#include "serverprocess.h"
#include "testfiles.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace {
const QString appId = QStringLiteral(HUSHWELL_APP_ID);

// The value of `key` in the main group of a desktop entry, as written (no escapes in ours).
QString desktopValue(const QByteArray& entry, const QString& key)
{
    bool inMainGroup = false;
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith('['))
            inMainGroup = line == "[Desktop Entry]";
        else if (inMainGroup && line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return QString();
}

// Runs a program to its end; its exit code, or -1 when it did not end normally.
int run(const QString& program, const QStringList& args, QString* output = nullptr, int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The program a process runs, or an empty text when there is no such process.
QString executableOf(qint64 pid)
{
    return pid > 0 ? QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() : QString();
}

qint64 lockOwner(const QString& lockFile)
{
    return TestFiles::read(lockFile).split('\n').value(0).toLongLong();
}

// Ends the process `pid` if it runs `program`.
void terminate(qint64 pid, const QString& program)
{
    if (executableOf(pid) != program)
        return;
    ::kill(pid_t(pid), SIGTERM);
    QDeadlineTimer deadline(5000);
    while (executableOf(pid) == program && !deadline.hasExpired())
        QTest::qWait(20);
    if (executableOf(pid) == program)
        ::kill(pid_t(pid), SIGKILL);
}

// A user's desktop session on a virtual X display: a throw-away home, the installed programs on
// the search path, and programs started the way the desktop starts them, from their desktop
// entries. What they print goes to one log.
class DesktopSession {
public:
    explicit DesktopSession(const QString& binFolder)
        : m_env(ServerProcess::homeEnvironment(m_dir.path()))
        , m_gui(binFolder + QStringLiteral("/hushwell"))
        , m_server(binFolder + QStringLiteral("/hushwell-server"))
    {
        m_env.insert(QStringLiteral("PATH"), binFolder + QLatin1Char(':') + m_env.value(QStringLiteral("PATH")));
        m_xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24") });
        QDeadlineTimer deadline(20000);
        while (!m_xvfb.canReadLine() && m_xvfb.state() != QProcess::NotRunning && !deadline.hasExpired())
            m_xvfb.waitForReadyRead(100);
        m_display = QLatin1Char(':') + QString::fromLatin1(m_xvfb.readLine().trimmed());
        m_env.insert(QStringLiteral("DISPLAY"), m_display);
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    ~DesktopSession()
    {
        terminate(guiPid(), m_gui);
        stopServer();
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
    }

    bool hasDisplay() const { return m_display.size() > 1; }
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QString autostartEntry(const QString& name) const
    {
        return path(QStringLiteral("config/autostart/") + name + QStringLiteral(".desktop"));
    }
    QString log() const { return QString::fromUtf8(TestFiles::read(path(QStringLiteral("session.log")))); }
    // What a server the GUI started has written, beside its lock.
    QString serverLog() const
    {
        return QString::fromUtf8(TestFiles::read(path(QStringLiteral("runtime/HushwellServer.log"))));
    }
    qint64 guiPid() const { return lockOwner(path(QStringLiteral("runtime/Hushwell.lock"))); }
    qint64 serverPid() const { return lockOwner(path(QStringLiteral("runtime/HushwellServer"))); }

    QString guiProgram() const { return executableOf(guiPid()); }
    QString serverProgram() const { return executableOf(serverPid()); }
    void stopServer() const { terminate(serverPid(), m_server); }

    // GLib's launcher, as the menu and the session's autostart use it.
    int launch(const QString& desktopEntry)
    {
        QProcess gio;
        gio.setProcessEnvironment(m_env);
        gio.setStandardOutputFile(path(QStringLiteral("session.log")), QIODevice::Append);
        gio.setStandardErrorFile(path(QStringLiteral("session.log")), QIODevice::Append);
        gio.start(QStringLiteral("gio"), { QStringLiteral("launch"), desktopEntry });
        return gio.waitForFinished(20000) && gio.exitStatus() == QProcess::NormalExit ? gio.exitCode() : -1;
    }

    // Runs an X client such as xprop or xdotool on the session's display.
    QString x11(const QString& program, const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(program, args);
        process.waitForFinished(20000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The first visible window of the GUI, empty while there is none.
    QString guiWindow() const
    {
        return x11(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(guiPid()) })
            .section(QLatin1Char('\n'), 0, 0);
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QString m_gui;
    QString m_server;
    QProcess m_xvfb;
    QString m_display;
};
} // namespace

// The programs as `cmake --install` lays them out in a fresh prefix, and as a desktop uses them.
class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFilesValidate_data();
    void installedFilesValidate();
    void iconAtEachSize_data();
    void iconAtEachSize();
    void desktopEntryAndMetainfoNameTheInstalledFiles();
    void extensionIsInstalledForEachBrowser();
    void browsersFindTheExtensionWhereTheyLook();
    void strictModeOnlyWhenAskedFor();
    void installedGuiStartsTheInstalledServer();

private:
    QString installed(const QString& relative) const { return m_prefix + QLatin1Char('/') + relative; }
    QString desktopEntry() const { return installed(QStringLiteral("share/applications/") + appId + ".desktop"); }
    QString metainfo() const { return installed(QStringLiteral("share/metainfo/") + appId + ".metainfo.xml"); }

    QTemporaryDir m_root;
    QString m_prefix;
};

namespace {
// The manifest inside a packed extension: an xpi, or a crx (a zip archive behind its header), both
// of which CMake unpacks; empty when there is none.
QJsonObject manifestInside(const QString& xpi)
{
    QTemporaryDir folder;
    QProcess unpack;
    unpack.setWorkingDirectory(folder.path());
    unpack.start(
        QStringLiteral(HUSHWELL_CMAKE), { QStringLiteral("-E"), QStringLiteral("tar"), QStringLiteral("xf"), xpi });
    if (!unpack.waitForFinished(20000))
        return {};
    return QJsonDocument::fromJson(TestFiles::read(folder.filePath(QStringLiteral("manifest.json")))).object();
}

const QString firefoxApplication = QStringLiteral("{ec8030f7-c20a-464f-9b0e-13a3a9e97384}");
} // namespace

void TestInstall::initTestCase()
{
    // Laid out like a system's /usr, which the AppStream tree check expects.
    m_prefix = m_root.filePath(QStringLiteral("usr"));
    QString output;
    QCOMPARE(
        run(QStringLiteral(HUSHWELL_CMAKE),
            { QStringLiteral("--install"), QStringLiteral(HUSHWELL_BUILD_DIR), QStringLiteral("--prefix"), m_prefix },
            &output),
        0);
    for (const QString& program :
        { QStringLiteral("bin/hushwell"), QStringLiteral("bin/hushwell-server"), QStringLiteral("bin/hushwellctl") })
        QVERIFY2(QFileInfo(installed(program)).isExecutable(), qPrintable(program + QLatin1Char('\n') + output));
}

void TestInstall::installedFilesValidate_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList { "{desktop}" };
    QTest::newRow("metainfo") << "appstreamcli" << QStringList { "validate", "--no-net", "{metainfo}" };
    // The metainfo together with the menu entry and the icon it leads to.
    QTest::newRow("installed tree") << "appstreamcli" << QStringList { "validate-tree", "--no-net", "{root}" };
}

void TestInstall::installedFilesValidate()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    args.replaceInStrings(QStringLiteral("{desktop}"), desktopEntry());
    args.replaceInStrings(QStringLiteral("{metainfo}"), metainfo());
    args.replaceInStrings(QStringLiteral("{root}"), m_root.path());
    QString output;
    const int code = run(program, args, &output);
    QVERIFY2(code == 0, qPrintable(output));
    // Hints and infos are advice; warnings and errors are not let through.
    const QRegularExpression problem(QStringLiteral("(^|\\n)\\s*([EW]:|\\S+: (error|warning):)"));
    QVERIFY2(!output.contains(problem), qPrintable(output));
}

void TestInstall::iconAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 })
        QTest::addRow("%dx%d", size, size) << size;
}

void TestInstall::iconAtEachSize()
{
    QFETCH(int, size);
    const QString file = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
    const QImage icon(file);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    QCOMPARE(icon.size(), QSize(size, size));
    // The eye mark: a dark pupil in the middle, a green ring, transparent corners.
    QCOMPARE(QColor(icon.pixel(size / 2, size / 2)).name(), QStringLiteral("#1a2a40"));
    const QColor ring = icon.pixelColor(size / 2, size * 7 / 96);
    QVERIFY2(ring.green() > 150 && ring.red() < 160 && ring.blue() < 100, qPrintable(ring.name()));
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
}

void TestInstall::desktopEntryAndMetainfoNameTheInstalledFiles()
{
    const QByteArray entry = TestFiles::read(desktopEntry());
    QCOMPARE(desktopValue(entry, QStringLiteral("Exec")), QStringLiteral("hushwell"));
    QCOMPARE(desktopValue(entry, QStringLiteral("Icon")), appId);
    QCOMPARE(desktopValue(entry, QStringLiteral("StartupWMClass")), QStringLiteral("Hushwell"));
    QVERIFY(!desktopValue(entry, QStringLiteral("Comment[ru]")).isEmpty());
    // The theme's scalable icon is the artwork of the windows and the tray.
    QCOMPARE(TestFiles::read(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + appId + ".svg")),
        TestFiles::read(QStringLiteral(HUSHWELL_WINDOW_ICON)));

    const QString info = QString::fromUtf8(TestFiles::read(metainfo()));
    QVERIFY(info.contains(QStringLiteral("<id>") + appId + QStringLiteral("</id>")));
    QVERIFY(info.contains(QStringLiteral("<launchable type=\"desktop-id\">") + appId + ".desktop</launchable>"));
    QVERIFY(info.contains(QStringLiteral("<release version=\"" HUSHWELL_VERSION "\"")));
    for (const QString& page :
        { QStringLiteral("hushwell.1.gz"), QStringLiteral("hushwell-server.1.gz"), QStringLiteral("hushwellctl.1.gz") })
        QVERIFY2(QFile::exists(installed(QStringLiteral("share/man/man1/") + page)), qPrintable(page));
    // Where Debian's bash-completion looks for a command's completion, named after the command.
    QVERIFY(TestFiles::read(installed(QStringLiteral("share/bash-completion/completions/hushwellctl")))
                .contains("complete -F _hushwellctl hushwellctl"));
}

void TestInstall::extensionIsInstalledForEachBrowser()
{
    // Each folder loads unpacked as it stands: a manifest naming its background and the ids.
    const QString folder = installed(QStringLiteral("share/hushwell/extension/"));
    const QJsonObject chromium = QJsonDocument::fromJson(TestFiles::read(folder + "chromium/manifest.json")).object();
    QCOMPARE(chromium.value(QStringLiteral("manifest_version")).toInt(), 3);
    // The version that grows with the package's, the same in both.
    QCOMPARE(chromium.value(QStringLiteral("version")).toString(), QStringLiteral(HUSHWELL_EXTENSION_VERSION));
    QVERIFY(!chromium.value(QStringLiteral("key")).toString().isEmpty());
    QVERIFY(QFile::exists(folder + "chromium/" + chromium["background"]["service_worker"].toString()));
    const QJsonObject firefox = QJsonDocument::fromJson(TestFiles::read(folder + "firefox/manifest.json")).object();
    QVERIFY(!firefox["browser_specific_settings"]["gecko"]["id"].toString().isEmpty());
    QCOMPARE(firefox.value(QStringLiteral("version")).toString(), QStringLiteral(HUSHWELL_EXTENSION_VERSION));
    QVERIFY(QFile::exists(folder + "firefox/" + firefox["background"]["scripts"][0].toString()));
    // What the build writes beside the sources, which the background imports.
    for (const char* written :
        { "chromium/proof.js", "chromium/protocol.js", "firefox/proof.js", "firefox/protocol.js" })
        QVERIFY2(QFileInfo(folder + written).size() > 0, written);
    QVERIFY(QFileInfo(folder + "hushwell-firefox.xpi").size() > 0);
}

// Where the browsers themselves look, below the tree that a prefix ending in /usr lies in (the
// tree is laid over / as it stands): Debian's Chromium loads each folder of
// /usr/share/chromium/extensions, Firefox each package of its system-wide folder, and Firefox ESR
// looks there at each start.
void TestInstall::browsersFindTheExtensionWhereTheyLook()
{
    const QString root = m_root.path();
    // Nothing but our folder there: Debian's launcher hands every entry to Chromium.
    QCOMPARE(QDir(root + "/usr/share/chromium/extensions").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("hushwell") });
    const QJsonObject chromium
        = QJsonDocument::fromJson(TestFiles::read(root + "/usr/share/chromium/extensions/hushwell/manifest.json"))
              .object();
    // The id Chromium derives from the manifest's `key`.
    QCOMPARE(
        HsCrxFile::extensionId(QByteArray::fromBase64(chromium.value(QStringLiteral("key")).toString().toLatin1())),
        HsConstants::chromiumExtensionId);
    QVERIFY(QFile::exists(
        root + "/usr/share/chromium/extensions/hushwell/" + chromium["background"]["service_worker"].toString()));
    QVERIFY(!QFile::exists(root + "/etc/chromium.d/hushwell"));

    const QString xpi
        = root + "/usr/lib/mozilla/extensions/" + firefoxApplication + "/" + HsConstants::firefoxExtensionFile;
    QCOMPARE(
        QDir(QFileInfo(xpi).absolutePath()).entryList(QDir::Files), QStringList { HsConstants::firefoxExtensionFile });
    const QJsonObject firefox = manifestInside(xpi);
    QCOMPARE(firefox["browser_specific_settings"]["gecko"]["id"].toString(), HsConstants::firefoxExtensionId);

    const QString prefs = root + "/etc/firefox-esr/hushwell.js";
    QCOMPARE(QFileInfo(prefs).symLinkTarget(), installed(QStringLiteral("share/hushwell/firefox/hushwell-prefs.js")));
    QVERIFY(TestFiles::read(prefs).contains(QByteArray("pref(\"extensions.startupScanScopes\", 8);")));

    // The GUI's detection sees what was installed.
    const QList<HsBrowserEntry> table
        = HsBrowserTable::linuxBrowsers(root, root + "/home", root + "/config", root + "/data");
    for (const HsBrowserEntry& browser : table) {
        const bool covered = browser.name == QLatin1String("Chromium") || browser.name == QLatin1String("Firefox");
        bool found = false;
        for (const QString& path : browser.systemExtensionPaths)
            found = found || QFileInfo::exists(path);
        QVERIFY2(found == covered, qPrintable(browser.name));
    }
}

// Strict mode comes with its component only; installed, it lays a policy for every
// Chromium-family browser of the table and merges our entry into Firefox's policies file.
void TestInstall::strictModeOnlyWhenAskedFor()
{
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("etc/chromium"))));
    QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("etc/firefox"))));
    QVERIFY(!QFile::exists(installed(QStringLiteral("share/hushwell/chromium"))));
    QVERIFY(!QFile::exists(installed(QStringLiteral("libexec/hushwell/hushwell-firefox-policy"))));
    QVERIFY(!QFile::exists(installed(QStringLiteral("sbin/hushwell-guard"))));

    QTemporaryDir strictTree;
    const QString prefix = strictTree.filePath(QStringLiteral("usr"));
    // An administrator's Firefox policies, there before.
    QVERIFY(TestFiles::write(strictTree.filePath(QStringLiteral("etc/firefox/policies/policies.json")),
        R"({"policies": {"DisableTelemetry": true}})"));
    QString output;
    QCOMPARE(run(QStringLiteral(HUSHWELL_CMAKE),
                 { QStringLiteral("--install"), QStringLiteral(HUSHWELL_BUILD_DIR), QStringLiteral("--prefix"), prefix,
                     QStringLiteral("--component"), QStringLiteral("strict") },
                 &output),
        0);
    const QString share = prefix + QStringLiteral("/share/hushwell/chromium/");
    QVERIFY2(QFileInfo(prefix + "/libexec/hushwell/hushwell-firefox-policy").isExecutable(), qPrintable(output));
    QVERIFY(QFileInfo(share + "hushwell.crx").size() > 0);

    // The update manifest names the signed package beside it, under our id and at its version; the
    // package names the update manifest, where Chromium looks for its updates.
    const QString updates = QString::fromUtf8(TestFiles::read(share + "updates.xml"));
    QVERIFY2(updates.contains("<app appid='" + HsConstants::chromiumExtensionId + "'>"), qPrintable(updates));
    QVERIFY2(updates.contains("<updatecheck codebase='file://" + share
                 + "hushwell.crx' version='" HUSHWELL_EXTENSION_VERSION "' />"),
        qPrintable(updates));
    const QJsonObject packed = manifestInside(share + "hushwell.crx");
    QCOMPARE(packed.value(QStringLiteral("version")).toString(), QStringLiteral(HUSHWELL_EXTENSION_VERSION));
    QCOMPARE(packed.value(QStringLiteral("update_url")).toString(), "file://" + share + "updates.xml");

    const QJsonObject policy = QJsonDocument::fromJson(TestFiles::read(share + "hushwell-policy.json")).object();
    QCOMPARE(policy.value(QStringLiteral("ExtensionInstallForcelist")).toArray(),
        QJsonArray { HsConstants::chromiumExtensionId + ";file://" + share + "updates.xml" });
    QCOMPARE(policy.value(QStringLiteral("IncognitoModeAvailability")), QJsonValue(1));
    QCOMPARE(policy.value(QStringLiteral("BrowserGuestModeEnabled")), QJsonValue(false));
    // ExtensionSettings stays the administrator's.
    QCOMPARE(policy.keys().size(), 3);

    // Every Chromium-family browser of the table finds it in its managed folder, and the GUI's
    // detection sees strict mode in each.
    const QString root = strictTree.path();
    const QList<HsBrowserEntry> table
        = HsBrowserTable::linuxBrowsers(root, root + "/home", root + "/config", root + "/data");
    int folders = 0;
    for (const HsBrowserEntry& browser : table) {
        if (browser.name == QLatin1String("Firefox") || browser.name == QLatin1String("Opera"))
            continue;
        QVERIFY2(!browser.policyPaths.isEmpty(), qPrintable(browser.name));
        for (const QString& folder : browser.policyPaths) {
            QCOMPARE(QFileInfo(folder + "hushwell.json").symLinkTarget(), share + "hushwell-policy.json");
            ++folders;
        }
    }
    QCOMPARE(folders, 6);

    const QJsonObject firefox
        = QJsonDocument::fromJson(TestFiles::read(root + "/etc/firefox/policies/policies.json")).object();
    // The system layer: the guard and its units, where systemd looks for this tree, which the
    // service manager's own check takes as they are.
    const QString units = root + "/lib/systemd/system/";
    QVERIFY(QFileInfo(prefix + "/sbin/hushwell-guard").isExecutable());
    QVERIFY(QFileInfo::exists(prefix + "/share/man/man8/hushwell-guard.8.gz"));
    QVERIFY(TestFiles::read(units + "hushwell-guard.service")
                .contains("\nExecStart=" + prefix.toUtf8() + "/sbin/hushwell-guard\n"));
    QVERIFY(TestFiles::read(units + "hushwell-guard.socket").contains("\nListenStream=/run/hushwell/guard.sock\n"));
    QCOMPARE(run(QStringLiteral("systemd-analyze"),
                 { QStringLiteral("verify"), QStringLiteral("--man=no"), units + "hushwell-guard.socket",
                     units + "hushwell-guard.service" },
                 &output),
        0);

    QCOMPARE(firefox["policies"]["DisableTelemetry"].toBool(), true);
    QCOMPARE(firefox["policies"]["ExtensionSettings"][HsConstants::firefoxExtensionId].toObject(),
        (QJsonObject { { "installation_mode", "force_installed" }, { "private_browsing", true },
            // The copy the default component lays for every profile (see above).
            { "install_url",
                "file:///usr/lib/mozilla/extensions/" + firefoxApplication + "/"
                    + HsConstants::firefoxExtensionFile } }));
}

void TestInstall::installedGuiStartsTheInstalledServer()
{
    DesktopSession session(installed(QStringLiteral("bin")));
    QVERIFY(session.hasDisplay());
    // Switched on by an earlier copy of the GUI that lived elsewhere.
    QVERIFY(TestFiles::write(
        session.autostartEntry(QStringLiteral("Hushwell")), "[Desktop Entry]\nExec=/old/place/hushwell\n"));

    // From the menu: the installed GUI starts, registers the installed server, starts it, and
    // says hello to it.
    QCOMPARE(session.launch(desktopEntry()), 0);
    QTRY_COMPARE_WITH_TIMEOUT(session.guiProgram(), installed(QStringLiteral("bin/hushwell")), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(session.serverProgram(), installed(QStringLiteral("bin/hushwell-server")), 20000);
    QTRY_VERIFY2_WITH_TIMEOUT(
        session.serverLog().contains(QLatin1String("\"client\"")), qPrintable(session.log()), 20000);
    QCOMPARE(TestFiles::read(session.autostartEntry(QStringLiteral("Hushwell-server"))),
        "[Desktop Entry]\nType=Application\nName=Hushwell-server\nTryExec=" + installed("bin/hushwell-server").toUtf8()
            + "\nExec=\"" + installed("bin/hushwell-server").toUtf8() + "\"\nNoDisplay=true\n");
    QCOMPARE(TestFiles::read(session.autostartEntry(QStringLiteral("Hushwell"))),
        "[Desktop Entry]\nType=Application\nName=Hushwell\nTryExec=" + installed("bin/hushwell").toUtf8() + "\nExec=\""
            + installed("bin/hushwell").toUtf8() + "\"\n");

    // Its window carries the menu entry's window class and an icon.
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = session.guiWindow()).isEmpty(), 20000);
    const QString properties = session.x11(QStringLiteral("xprop"),
        { QStringLiteral("-id"), window, QStringLiteral("WM_CLASS"), QStringLiteral("_NET_WM_ICON") });
    QVERIFY2(
        properties.contains(QLatin1String("WM_CLASS(STRING) = \"hushwell\", \"Hushwell\"")), qPrintable(properties));
    QVERIFY2(properties.contains(QRegularExpression(QStringLiteral("_NET_WM_ICON\\(CARDINAL\\) =\\s+Icon \\("))),
        qPrintable(properties));

    // Next log-in: the session starts the server from its autostart entry, and the GUI's link
    // finds it again.
    const qsizetype hellos = session.log().count(QLatin1String("\"client\""));
    session.stopServer();
    QVERIFY(session.serverProgram().isEmpty());
    QCOMPARE(session.launch(session.autostartEntry(QStringLiteral("Hushwell-server"))), 0);
    QTRY_COMPARE_WITH_TIMEOUT(session.serverProgram(), installed(QStringLiteral("bin/hushwell-server")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(session.log().count(QLatin1String("\"client\"")) > hellos, 20000);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
