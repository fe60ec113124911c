// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filemode.h"
#include "hsconfig.h"
#include "hsconstants.h"
#include "hsxdgautostart.h"
#include "smalldisk.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
QString settingsFile()
{
    return HsConfig::settingsFilePath();
}

// Must run before the HsConfig under test is constructed, because the tests expect the stored
// values right after construction.
void writeSettings(const QByteArray& content)
{
    QDir().mkpath(HsConstants::dataFolder());
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // QSettings keeps parsed files and re-reads one only when its size or time stamp changed, and
    // two rewrites of a test can fall within one tick of the file system's clock.
    static int rewrites = 0;
    // The flush has to come first: text still in QFile's buffer would be written at close and set
    // the time stamp to the present again. The counter then gives every rewrite its own second,
    // going backwards: the first file is dated one second ago, the second two seconds ago.
    file.flush();
    file.setFileTime(QDateTime::currentDateTime().addSecs(-++rewrites), QFileDevice::FileModificationTime);
}

// ctest runs this program twice, with every locale variable empty but LANG: LANG=C.UTF-8
// (tst_hsconfig) and LANG=ru_RU.UTF-8 (tst_hsconfig_russian).
bool russianSystem()
{
    return qEnvironmentVariable("LANG").startsWith(QLatin1String("ru_"));
}

// Looks the key up with a temporary QSettings instead of the config's getters, which could report
// a value that was never stored. A key that is absent gives an invalid QVariant, so toInt() on it
// yields 0.
QVariant storedValue(const QString& key)
{
    return QSettings(settingsFile(), QSettings::IniFormat).value(key);
}

// Stands in for the writer that a reader of a FIFO waits for: once `patienceMs` have passed
// while the test still runs, opens the FIFO now and then and closes it again, so that a reader
// blocked in it gets its end of file, and counts how often it had to.
class FifoWriter {
public:
    FifoWriter(const QString& fifo, int patienceMs)
        : m_thread([this, path = QFile::encodeName(fifo), patienceMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_stopped.wait_for(lock, std::chrono::milliseconds(patienceMs), [this] { return m_done; }))
                return;
            while (!m_stopped.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; })) {
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    ++m_unblocked;
                }
            }
        })
    { }
    ~FifoWriter() { stop(); }

    int stop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_stopped.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_unblocked;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_done = false;
    int m_unblocked = 0;
    std::thread m_thread;
};

// Builds the path from the XDG configuration folder on its own, so that comparing it with
// HsXdgAutostart::filePath() also tests where the class puts its entries.
QString autostartFile(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + name + QStringLiteral(".desktop");
}

// The Exec line as a launcher reads it: string escapes undone, "%%" back to "%". What is left is
// a command line in the quoting rules that a POSIX shell shares.
QString execCommandLine(const QByteArray& entry)
{
    // The first line that begins with Exec= decides, whatever group it is in, which is enough for
    // the one-group entries written here. Without such a line the result is a null string.
    for (const QByteArray& line : entry.split('\n')) {
        if (!line.startsWith("Exec="))
            continue;
        const QString raw = QString::fromUtf8(line.mid(5));
        QString out;
        for (int i = 0; i < raw.size(); ++i) {
            // Escapes are undone in one pass from left to right, so an escaped backslash cannot
            // join up with the letter after it: two backslashes and an s become a backslash and an
            // s, not a backslash and a space. A single backslash at the very end has no partner
            // and is kept.
            if (raw.at(i) == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar next = raw.at(++i);
                out += next == QLatin1Char('s') ? QStringLiteral(" ")
                    : next == QLatin1Char('n')  ? QStringLiteral("\n")
                    : next == QLatin1Char('t')  ? QStringLiteral("\t")
                    : next == QLatin1Char('r')  ? QStringLiteral("\r")
                                                : QString(next);
            } else {
                out += raw.at(i);
            }
        }
        // Percent signs come last, after the string escapes. An Exec value of "back\\\\slash
        // 100%%f" leaves the loop as "back\\slash 100%%f" and returns as "back\\slash 100%f",
        // which a shell then reads as back\slash 100%f.
        return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return QString();
}
} // namespace

class TestHsConfig : public QObject {
    Q_OBJECT

private slots:
    void init();

    void freshProfileWritesNothing();
    void readsTheSettingsFile_data();
    void readsTheSettingsFile();
    void historySettingsStayWithinTheirLimits_data();
    void historySettingsStayWithinTheirLimits();
    void languageFollowsStoredIndex_data();
    void languageFollowsStoredIndex();
    void settersWriteOnlyOnChange();
    void settingsArePrivate();
    void oddSettingsFileGivesTheDefaults_data();
    void oddSettingsFileGivesTheDefaults();
    void languageChangeOrder();
    void buildFacts();

    void autostartFollowsTheEntry();
    void desktopEntryStartsAPathWithSpecialCharacters_data();
    void desktopEntryStartsAPathWithSpecialCharacters();
    void hiddenEntryForTheServer();
    void fullDiskKeepsTheEntry();
    void programOfAForeignEntry_data();
    void programOfAForeignEntry();
};

void TestHsConfig::init()
{
    QFile::remove(settingsFile());
    QDir(settingsFile()).removeRecursively();
    QFile::remove(autostartFile(HsConstants::applicationName));
}

void TestHsConfig::freshProfileWritesNothing()
{
    HsConfig config;
    QCOMPARE(config.nightMode(), 0);
    QCOMPARE(config.showNotifications(), true);
    QCOMPARE(config.noUpdateVersion(), QStringLiteral("0.0.0"));
    QCOMPARE(config.autostart(), false);
    // The first start follows the system's language, Russian or else English.
    QCOMPARE(config.localeIndex(), russianSystem() ? 1 : 0);
    QCOMPARE(QLocale().name(), russianSystem() ? QStringLiteral("ru_RU") : QStringLiteral("en_US"));
    QVERIFY(!QFile::exists(settingsFile()));
}

void TestHsConfig::readsTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("nightMode");
    QTest::addColumn<bool>("showNotifications");
    QTest::addColumn<QString>("noUpdateVersion");

    QTest::newRow("true") << QByteArray("darkMode=true\n") << 1 << true << "0.0.0";
    QTest::newRow("2") << QByteArray("darkMode=2\n") << 1 << true << "0.0.0";
    QTest::newRow("1") << QByteArray("darkMode=1\n") << 1 << true << "0.0.0";
    QTest::newRow("0") << QByteArray("darkMode=0\n") << 0 << true << "0.0.0";
    QTest::newRow("false") << QByteArray("darkMode=false\n") << 0 << true << "0.0.0";
    QTest::newRow("empty") << QByteArray("darkMode=\n") << 0 << true << "0.0.0";
    QTest::newRow("notifications off") << QByteArray("notifications=false\n") << 0 << false << "0.0.0";
    QTest::newRow("version") << QByteArray("noUpdateVersion=1.2.4\n") << 0 << true << "1.2.4";
    QTest::newRow("garbage") << QByteArray("\x01\xff[[=\n") << 0 << true << "0.0.0";
}

void TestHsConfig::readsTheSettingsFile()
{
    QFETCH(QByteArray, content);
    writeSettings("[General]\n" + content);

    HsConfig config;
    QTEST(config.nightMode(), "nightMode");
    QTEST(config.showNotifications(), "showNotifications");
    QTEST(config.noUpdateVersion(), "noUpdateVersion");
}

// The history's settings as the statistics page and the server's history take them from the file.
void TestHsConfig::historySettingsStayWithinTheirLimits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("keptDays");
    QTest::addColumn<bool>("recordAttempts");

    QTest::newRow("none") << QByteArray() << 365 << true;
    QTest::newRow("stored") << QByteArray("keptDays=30\nrecordAttempts=false\n") << 30 << false;
    QTest::newRow("a day") << QByteArray("keptDays=1\n") << 1 << true;
    QTest::newRow("a hundred years") << QByteArray("keptDays=36500\n") << 36500 << true;
    // Outside the limits the default holds, not the nearer limit.
    QTest::newRow("no day") << QByteArray("keptDays=0\n") << 365 << true;
    QTest::newRow("past a hundred years") << QByteArray("keptDays=36501\n") << 365 << true;
    QTest::newRow("not a number") << QByteArray("keptDays=many\n") << 365 << true;
}

void TestHsConfig::historySettingsStayWithinTheirLimits()
{
    QFETCH(QByteArray, content);
    writeSettings("[history]\n" + content);

    const HsConfig config;
    QTEST(config.read(HsConfig::historyKeptDaysKey).toInt(), "keptDays");
    QTEST(config.read(HsConfig::historyRecordAttemptsKey).toBool(), "recordAttempts");
}

void TestHsConfig::languageFollowsStoredIndex_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("localeIndex");
    QTest::addColumn<QString>("localeName");

    QTest::newRow("English") << QByteArray("0") << 0 << "en_US";
    QTest::newRow("Russian") << QByteArray("1") << 1 << "ru_RU";
    // An unknown index is kept as it was stored, while the locale falls back: localeIndex() gives
    // 7 and the locale is en_US, since 1 alone selects Russian.
    QTest::newRow("7 is English") << QByteArray("7") << 7 << "en_US";
    // Text that is no number reads as index 0, and so gives English even when the system is
    // Russian.
    QTest::newRow("not a number") << QByteArray("ru") << 0 << "en_US";
}

void TestHsConfig::languageFollowsStoredIndex()
{
    QFETCH(QByteArray, stored);
    writeSettings("[General]\nlanguage=" + stored + "\n");

    HsConfig config;
    QTEST(config.localeIndex(), "localeIndex");
    // QLocale() is the process-wide default locale, so this checks a side effect of the
    // constructor.
    QTEST(QLocale().name(), "localeName");
}

void TestHsConfig::settingsArePrivate()
{
    QVERIFY(QDir(HsConstants::dataFolder()).removeRecursively());
    HsConfig config;
    QVERIFY(config.set_nightMode(1));
    QCOMPARE(unixMode(HsConstants::dataFolder()), 0700);
    QCOMPARE(unixMode(settingsFile()), 0600);
    QCOMPARE(storedValue(QStringLiteral("darkMode")).toInt(), 1);

    // A file an older version left readable to all is made private at the next write.
    QVERIFY(QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    config.writeValue(HsConfig::pomodoroDurationKey.name, 30);
    QCOMPARE(unixMode(settingsFile()), 0600);
    QCOMPARE(storedValue(HsConfig::pomodoroDurationKey.name).toInt(), 30);
}

void TestHsConfig::oddSettingsFileGivesTheDefaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo"
                          << "not a regular file";
    QTest::newRow("200 MB") << "huge"
                            << "209715200 bytes, more than 1048576";
    QTest::newRow("folder") << "folder"
                            << "a folder";
}

// What stands at the settings file's place is neither waited on nor read whole: the GUI starts
// at once with the defaults, says so, and leaves it alone until a usable file is back.
void TestHsConfig::oddSettingsFileGivesTheDefaults()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = settingsFile();
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(QDir().mkpath(HsConstants::dataFolder()));
    // Without the fix the start would wait on the FIFO for ever; the stand-in writer ends that.
    std::optional<FifoWriter> writer;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        writer.emplace(path, 2000);
    } else if (kind == QLatin1String("huge")) {
        // Sparse: the size is there without the disk space. Read, it would set night mode.
        writeSettings("[General]\ndarkMode=1\nnotifications=false\n");
        QVERIFY(QFile::resize(path, 200 * 1024 * 1024));
    } else {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/sub")));
    }
    const auto stillThere = [&] {
        struct stat info { };
        if (::lstat(name.constData(), &info) != 0)
            return false;
        if (kind == QLatin1String("fifo"))
            return S_ISFIFO(info.st_mode);
        if (kind == QLatin1String("huge"))
            return S_ISREG(info.st_mode) && info.st_size == 200 * 1024 * 1024;
        return S_ISDIR(info.st_mode) && QFileInfo::exists(path + QStringLiteral("/sub"));
    };

    QTest::ignoreMessage(QtDebugMsg,
        QRegularExpression(QStringLiteral("Settings file .*hushwell\\.ini was not read \\(%1\\); starting with "
                                          "the default settings")
                               .arg(QRegularExpression::escape(reason))));
    {
        HsConfig config;
        QCOMPARE(config.nightMode(), 0);
        QCOMPARE(config.showNotifications(), true);
        QCOMPARE(config.noUpdateVersion(), QStringLiteral("0.0.0"));
        QCOMPARE(config.localeIndex(), russianSystem() ? 1 : 0);
        QCOMPARE(config.readValue(HsConfig::pomodoroDurationKey.name, 25).toInt(), 25);
        QCOMPARE(writer ? writer->stop() : 0, 0);

        // A change holds for this run and is not written into what stands there.
        QVERIFY(config.set_nightMode(1));
        QCOMPARE(config.nightMode(), 1);
        config.writeValue(HsConfig::pomodoroDurationKey.name, 40);
        QVERIFY(stillThere());

        // Once it is gone, the next change makes the file as on a first run.
        QVERIFY(kind == QLatin1String("folder") ? QDir(path).removeRecursively() : QFile::remove(path));
        QVERIFY(config.set_showNotifications(false));
        QCOMPARE(storedValue(QStringLiteral("notifications")).toBool(), false);
    }
    HsConfig reread;
    QCOMPARE(reread.showNotifications(), false);
}

void TestHsConfig::settersWriteOnlyOnChange()
{
    HsConfig config;
    QSignalSpy darkSpy(&config, &HsConfig::nightModeChanged);

    QVERIFY(!config.set_nightMode(0));
    QVERIFY(!config.set_showNotifications(true));
    QVERIFY(!config.set_noUpdateVersion(QStringLiteral("0.0.0")));
    QVERIFY(!config.set_autostart(false));
    QCOMPARE(darkSpy.count(), 0);
    QVERIFY(!QFile::exists(settingsFile()));

    QVERIFY(config.set_nightMode(1));
    QCOMPARE(darkSpy.count(), 1);
    QCOMPARE(darkSpy.at(0).at(0).toInt(), 1);
    QCOMPARE(storedValue(QStringLiteral("darkMode")).toInt(), 1);

    QVERIFY(config.set_showNotifications(false));
    QCOMPARE(storedValue(QStringLiteral("notifications")).toBool(), false);
    QVERIFY(config.set_noUpdateVersion(QStringLiteral("1.2.4")));
    QCOMPARE(storedValue(QStringLiteral("noUpdateVersion")).toString(), QStringLiteral("1.2.4"));

    // Another process changes a key between two writes: only the written key is replaced.
    QSettings(settingsFile(), QSettings::IniFormat).setValue(QStringLiteral("pomodoro/duration"), 40);
    QVERIFY(config.set_nightMode(0));
    QCOMPARE(storedValue(QStringLiteral("pomodoro/duration")).toInt(), 40);

    HsConfig reread;
    QCOMPARE(reread.nightMode(), 0);
    QCOMPARE(reread.showNotifications(), false);
    QCOMPARE(reread.noUpdateVersion(), QStringLiteral("1.2.4"));
}

void TestHsConfig::languageChangeOrder()
{
    // Storing index 0 gives the same starting point under both values of LANG; on a Russian system
    // without it, setting 1 would be no change.
    writeSettings("[General]\nlanguage=0\n");
    HsConfig config;
    QSignalSpy changed(&config, &HsConfig::localeIndexChanged);
    QStringList seenByTranslated;
    // The slot runs inside set_localeIndex(), as sender and receiver share a thread, so it records
    // the state at the moment of the signal: index and locale already new, the file still old.
    connect(&config, &HsConfig::translated, this, [&] {
        seenByTranslated << QStringLiteral("index %1 locale %2 stored %3")
                                .arg(config.localeIndex())
                                .arg(QLocale().name())
                                .arg(storedValue(QStringLiteral("language")).toInt());
    });

    // The property has changed when the language is switched, and it is stored only afterwards.
    QVERIFY(config.set_localeIndex(1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    // Comparing the whole list checks the order and also that the signal came exactly once.
    QCOMPARE(seenByTranslated, QStringList { QStringLiteral("index 1 locale ru_RU stored 0") });
    QCOMPARE(storedValue(QStringLiteral("language")).toInt(), 1);

    // Choosing the current language again must not retranslate anything, hence no further signal
    // of either kind.
    QVERIFY(!config.set_localeIndex(1));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(seenByTranslated.size(), 1);

    QVERIFY(config.set_localeIndex(0));
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    QCOMPARE(storedValue(QStringLiteral("language")).toInt(), 0);
}

void TestHsConfig::buildFacts()
{
    HsConfig config;
    // The exact values differ from build to build, so only their form is checked: three numbers, a
    // four-digit year and seven lower-case hexadecimal digits.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(config.appVersion()).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}$")).match(config.appVersionYear()).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{7}$")).match(config.appCommit()).hasMatch());
    QCOMPARE(config.isWindows(), false);

    const QUrl url = HsConfig::updateUrl();
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.path(), QStringLiteral("/hushwell/version.txt"));
    QVERIFY(!url.host().isEmpty());

    // The product's page: in the folder en/ unless the language is Russian.
    const struct {
        int localeIndex;
        const char* path;
    } pages[] = { { 0, "/en/hushwell" }, { 1, "/hushwell" }, { 7, "/en/hushwell" } };
    for (const auto& page : pages) {
        // The result is not checked, because the first index may already be the current one, in
        // which case the setter returns false.
        config.set_localeIndex(page.localeIndex);
        const QUrl site(config.productPageUrl());
        QCOMPARE(site.scheme(), QStringLiteral("https"));
        QVERIFY(!site.host().isEmpty());
        QCOMPARE(site.path(), QString::fromLatin1(page.path));
    }
}

void TestHsConfig::autostartFollowsTheEntry()
{
    // The literal name, in place of the constant that init() uses, pins the file name that
    // sessions will find.
    const QString file = autostartFile(QStringLiteral("Hushwell"));
    {
        HsConfig config;
        QSignalSpy spy(&config, &HsConfig::autostartChanged);
        QVERIFY(config.set_autostart(true));
        QCOMPARE(spy.count(), 1);
        const QByteArray entry = TestFiles::read(file);
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nType=Application\n"));
        QVERIFY(entry.contains("\nName=Hushwell\n"));
        QVERIFY(!entry.contains("NoDisplay"));
        // The expected text is the plain path between double quotes. This holds as long as the
        // path of the test program has no character that needs a backslash inside them.
        QCOMPARE(execCommandLine(entry), QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"'));
        // Autostart is kept in the entry alone; switching it on must not create a settings file.
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // Presence is the state; an entry found at start-up is overwritten when written again.
    QFile junk(file);
    QVERIFY(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write("not an entry");
    junk.close();
    {
        HsConfig config;
        // The new object reports true although the file holds no valid entry, since its content is
        // not consulted for the state.
        QCOMPARE(config.autostart(), true);
        QVERIFY(config.set_autostart(false));
        QVERIFY(!QFile::exists(file));
        QVERIFY(config.set_autostart(true));
        QVERIFY(TestFiles::read(file).startsWith("[Desktop Entry]\n"));
    }
}

// The names contain characters that are special at different levels: double quotes, dollar signs,
// backticks and backslashes inside a quoted argument, and the percent sign in an Exec line.
// Unescaped, $HOME and `id` would be expanded by the shell and the program would not be found.
void TestHsConfig::desktopEntryStartsAPathWithSpecialCharacters_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("space") << QStringLiteral("My Programs");
    QTest::newRow("quotes and dollar") << QStringLiteral("it's \"quoted\" $HOME `id`");
    QTest::newRow("backslash and percent") << QStringLiteral("back\\slash 100%f");
}

void TestHsConfig::desktopEntryStartsAPathWithSpecialCharacters()
{
    QFETCH(QString, folderName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(folderName);
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/run me");
    const QString marker = dir.filePath(QStringLiteral("started"));
    {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$0\" > '" + marker.toUtf8() + "'\n");
    }
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    HsXdgAutostart entry(QStringLiteral("Probe"), false);
    QVERIFY(!entry.exists());
    QVERIFY(entry.write(program));
    QVERIFY(entry.exists());
    QCOMPARE(entry.filePath(), autostartFile(QStringLiteral("Probe")));
    QCOMPARE(entry.executablePath(), program);

    // Run the Exec line the way a session does and see the program start under its own name.
    const QString commandLine = execCommandLine(TestFiles::read(entry.filePath()));
    QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), commandLine }), 0);
    QCOMPARE(QString::fromUtf8(TestFiles::read(marker)).trimmed(), program);

    // GLib's launcher, as desktop sessions use it. It looks for the program before it turns "%%"
    // back into "%", so it cannot start a path with a percent sign at all.
    if (!folderName.contains(QLatin1Char('%'))) {
        QVERIFY(QFile::remove(marker));
        QCOMPARE(QProcess::execute(QStringLiteral("gio"), { QStringLiteral("launch"), entry.filePath() }), 0);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(TestFiles::read(marker)).trimmed(), program, 10000);
        // Its TryExec names the program: once the program is gone the entry is skipped.
        QVERIFY(QFile::remove(program));
        QVERIFY(QProcess::execute(QStringLiteral("gio"), { QStringLiteral("launch"), entry.filePath() }) != 0);
    }

    QVERIFY(entry.remove());
    QVERIFY(!entry.exists());
    QVERIFY(entry.remove());
}

void TestHsConfig::hiddenEntryForTheServer()
{
    HsXdgAutostart entry(QStringLiteral("Hushwell-server"), true);
    QVERIFY(entry.write(QStringLiteral("/opt/hushwell/hushwell-server")));
    const QByteArray text = TestFiles::read(entry.filePath());
    QCOMPARE(text,
        QByteArray("[Desktop Entry]\nType=Application\nName=Hushwell-server\nTryExec=/opt/hushwell/hushwell-server\n"
                   "Exec=\"/opt/hushwell/hushwell-server\"\nNoDisplay=true\n"));
    QVERIFY(entry.isWrittenFor(QStringLiteral("/opt/hushwell/hushwell-server")));
    QVERIFY(!entry.isWrittenFor(QStringLiteral("/usr/bin/hushwell-server")));
    QVERIFY(entry.remove());
}

// A disk too full for the new entry keeps the old one whole (a small entry meets the full disk
// only when its buffer is written out); once there is room it is written.
void TestHsConfig::fullDiskKeepsTheEntry()
{
    if (!SmallDisk::privateMounts())
        QSKIP("no private mount namespace (needs root)");
    HsXdgAutostart entry(QStringLiteral("Hushwell-server"), true);
    SmallDisk disk(QFileInfo(entry.filePath()).absolutePath(), 256 * 1024);
    QVERIFY(disk.isMounted());
    QVERIFY(entry.write(QStringLiteral("/opt/old/hushwell-server")));
    const QByteArray before = TestFiles::read(entry.filePath());
    QVERIFY(disk.fill(0));
    QVERIFY(!entry.write(QStringLiteral("/opt/new/hushwell-server")));
    QCOMPARE(TestFiles::read(entry.filePath()), before);
    QVERIFY(disk.free());
    QVERIFY(entry.write(QStringLiteral("/opt/new/hushwell-server")));
    QCOMPARE(entry.executablePath(), QStringLiteral("/opt/new/hushwell-server"));
}

// An empty program means that the text names none. The rows cover bare and quoted commands, whose
// arguments are dropped: "/opt/a b/c" -x gives /opt/a b/c, the space kept because of the quotes.
void TestHsConfig::programOfAForeignEntry_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("program");
    QTest::newRow("bare, with arguments") << QByteArray("[Desktop Entry]\nExec=/usr/bin/hushwell-server --quiet %U\n")
                                          << QStringLiteral("/usr/bin/hushwell-server");
    QTest::newRow("spaces around the key")
        << QByteArray("[Desktop Entry]\r\nName=x\r\nExec = \"/opt/a b/c\" -x\r\n") << QStringLiteral("/opt/a b/c");
    // Only a key that is exactly Exec, inside the [Desktop Entry] group, counts. All three lines
    // here look similar and must be passed over.
    QTest::newRow("localised keys and other groups are not it")
        << QByteArray("[Desktop Entry]\nExec[de]=/de\nExecutable=/no\n[Desktop Action x]\nExec=/action\n") << QString();
    QTest::newRow("no group") << QByteArray("Exec=/usr/bin/x\n") << QString();
    QTest::newRow("empty value") << QByteArray("[Desktop Entry]\nExec=\n") << QString();
    // With no closing quote the program runs to the end of the line.
    QTest::newRow("unterminated quote") << QByteArray("[Desktop Entry]\nExec=\"/usr/bin/x\n")
                                        << QStringLiteral("/usr/bin/x");
    QTest::newRow("not an entry") << QByteArray("\x00\xff garbage") << QString();
}

void TestHsConfig::programOfAForeignEntry()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, program);
    QCOMPARE(HsXdgAutostart::execProgram(entry), program);
}

// The generated main() creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestHsConfig)
#include "tst_hsconfig.moc"
