// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsfirefoxpolicy.h"
#include "testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Calls pass this id to HsFirefoxPolicy and withId() puts the same one into the expected texts, so
// the two sides of a comparison cannot drift apart.
const QString id = QStringLiteral(HUSHWELL_GECKO_ID);
// A file that is not there.
const QByteArray none = "<none>";

// Text that is not a JSON object, broken text included, comes out as an empty object. Two broken
// texts would therefore compare equal, so a caller that must know the text parsed has to check
// that separately.
QJsonObject json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// {id} stands for our gecko id; JSON texts are compared as documents.
QByteArray withId(QByteArray text)
{
    // Replaces each occurrence, since our entry names the id twice: as its key and inside
    // install_url. The other braces in that URL do not match "{id}" and stay.
    return text.replace("{id}", id.toUtf8());
}
} // namespace

// Strict mode's entry in Firefox's one policies file: added beside an administrator's policies,
// taken out alone, and an unreadable file left as it is.
class TestFirefoxPolicy : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data to fill the table for the slot of the same name without
    // the suffix, then calls that one once per row. Both must stay private slots with matching
    // names.
    void editsTheFile_data();
    void editsTheFile();
    void addThenRemoveGivesTheAdministratorsFileBack();
    void addThenRemoveKeepsTheAdministratorsText_data();
    void addThenRemoveKeepsTheAdministratorsText();
    void keepsTheFilesMode();
    void programTellsByItsExitCode();
};

void TestFirefoxPolicy::editsTheFile_data()
{
    // Each row streams its values in this column order. In "before" and "after", none means that
    // no file exists; in "seed", that there is no distribution's copy. The outcome travels as int,
    // and editsTheFile() casts its result the same way.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("seed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("after");

    const int changed = int(HsFirefoxPolicy::Outcome::Changed);
    const int unchanged = int(HsFirefoxPolicy::Outcome::Unchanged);
    const int unreadable = int(HsFirefoxPolicy::Outcome::Unreadable);
    // Still holds the {id} placeholder, so a row joins it to the surrounding text first and passes
    // the whole through withId(). The order of keys is free, because changed files are compared as
    // parsed objects.
    const QByteArray ours = R"({"installation_mode": "force_installed", "private_browsing": true,
        "install_url": "file:///usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/{id}.xpi"})";
    const QByteArray admin = R"({"policies": {"DisableTelemetry": true, "ExtensionSettings": {
        "*": {"installation_mode": "blocked", "blocked_install_message": "Ask IT"},
        "uBlock0@raymondhill.net": {"installation_mode": "force_installed", "install_url": "https://x.example/u.xpi"}}}})";

    // The temporary folder starts empty, so this row also needs add() to create the folders above
    // the file.
    QTest::newRow("add: no file") << "add" << none << none << changed
                                  << withId(R"({"policies": {"ExtensionSettings": {"{id}": )" + ours + "}}}");
    QTest::newRow("add: beside an administrator's policies")
        << "add" << admin << none << changed
        << withId(R"({"policies": {"DisableTelemetry": true, "ExtensionSettings": {
            "*": {"installation_mode": "blocked", "blocked_install_message": "Ask IT"},
            "uBlock0@raymondhill.net": {"installation_mode": "force_installed", "install_url": "https://x.example/u.xpi"},
            "{id}": )"
               + ours + "}}}");
    QTest::newRow("add: policies without extension settings")
        << "add" << QByteArray(R"({"policies": {"DisableAppUpdate": true}})") << none << changed
        << withId(R"({"policies": {"DisableAppUpdate": true, "ExtensionSettings": {"{id}": )" + ours + "}}}");
    QTest::newRow("add: already there") << "add"
                                        << withId(R"({"policies": {"ExtensionSettings": {"{id}": )" + ours + "}}}")
                                        << none << unchanged
                                        << withId(R"({"policies": {"ExtensionSettings": {"{id}": )" + ours + "}}}");
    // The merge goes key by key inside our entry: "blocked" becomes "force_installed",
    // private_browsing and install_url are added, and updates_disabled, which we do not set,
    // survives.
    QTest::newRow("add: an administrator's entry for ours keeps its other keys")
        << "add"
        << withId(
               R"({"policies": {"ExtensionSettings": {"{id}": {"installation_mode": "blocked", "updates_disabled": true}}}})")
        << none << changed
        << withId(R"({"policies": {"ExtensionSettings": {"{id}": {"installation_mode": "force_installed",
            "private_browsing": true, "updates_disabled": true,
            "install_url": "file:///usr/lib/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/{id}.xpi"}}}})");
    QTest::newRow("add: a new file starts from the distribution's copy")
        << "add" << none << QByteArray(R"({"policies": {"DisableAppUpdate": true}})") << changed
        << withId(R"({"policies": {"DisableAppUpdate": true, "ExtensionSettings": {"{id}": )" + ours + "}}}");
    // A broken seed counts as none and the outcome is still Changed, while a broken policies file
    // in the rows below stops the edit as Unreadable.
    QTest::newRow("add: a seed that is not JSON is no policy")
        << "add" << none << QByteArray("{oops") << changed
        << withId(R"({"policies": {"ExtensionSettings": {"{id}": )" + ours + "}}}");
    QTest::newRow("add: not JSON") << "add" << QByteArray("{\"policies\": {") << none << unreadable
                                   << QByteArray("{\"policies\": {");
    // Valid JSON of the wrong shape is refused like broken text. Putting an object in place of the
    // array would throw away what the administrator wrote; the next two rows hold the same for the
    // level below and the level above.
    QTest::newRow("add: policies of another type")
        << "add" << QByteArray(R"({"policies": []})") << none << unreadable << QByteArray(R"({"policies": []})");
    QTest::newRow("add: extension settings of another type")
        << "add" << QByteArray(R"({"policies": {"ExtensionSettings": "none"}})") << none << unreadable
        << QByteArray(R"({"policies": {"ExtensionSettings": "none"}})");
    QTest::newRow("add: an array at the top") << "add" << QByteArray("[]") << none << unreadable << QByteArray("[]");

    QTest::newRow("remove: ours beside an administrator's")
        << "remove"
        << withId(R"({"policies": {"DisableTelemetry": true, "ExtensionSettings": {
            "*": {"installation_mode": "allowed"}, "{id}": )"
               + ours + "}}}")
        << none << changed
        << QByteArray(
               R"({"policies": {"DisableTelemetry": true, "ExtensionSettings": {"*": {"installation_mode": "allowed"}}}})");
    // Taking our entry out leaves only empty containers, and then the file itself has to go.
    QTest::newRow("remove: ours alone takes the file")
        << "remove" << withId(R"({"policies": {"ExtensionSettings": {"{id}": )" + ours + "}}}") << none << changed
        << none;
    // What is left equals the seed, so the file adds nothing to the distribution's copy and is
    // deleted, though it still holds a policy.
    QTest::newRow("remove: back to the distribution's copy takes the file")
        << "remove"
        << withId(R"({"policies": {"DisableAppUpdate": true, "ExtensionSettings": {"{id}": )" + ours + "}}}")
        << QByteArray(R"({"policies": {"DisableAppUpdate": true}})") << changed << none;
    // Removal compares value by value with our own entry: private_browsing is true as we set it
    // and goes, while installation_mode is "allowed" and not our "force_installed", so it counts
    // as the administrator's and stays.
    QTest::newRow("remove: an administrator's change to ours stays")
        << "remove"
        << withId(
               R"({"policies": {"ExtensionSettings": {"{id}": {"installation_mode": "allowed", "private_browsing": true}}}})")
        << none << changed
        << withId(R"({"policies": {"ExtensionSettings": {"{id}": {"installation_mode": "allowed"}}}})");
    QTest::newRow("remove: nothing of ours") << "remove" << admin << none << unchanged << admin;
    QTest::newRow("remove: no file") << "remove" << none << none << unchanged << none;
    QTest::newRow("remove: not JSON") << "remove" << QByteArray("policies") << none << unreadable
                                      << QByteArray("policies");
}

void TestFirefoxPolicy::editsTheFile()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, seed);
    QFETCH(int, outcome);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("etc/firefox/policies/policies.json"));
    const QString seedFile = dir.filePath(QStringLiteral("distribution/policies.json"));
    if (before != none)
        QVERIFY(TestFiles::write(file, before));
    if (seed != none)
        QVERIFY(TestFiles::write(seedFile, seed));
    // Must be taken before the edit, as the unchanged and unreadable rows compare it afterwards.
    const QDateTime written = QFileInfo(file).lastModified();

    const HsFirefoxPolicy::Outcome result = action == QLatin1String("add")
        ? HsFirefoxPolicy::add(file, id, seedFile)
        : HsFirefoxPolicy::remove(file, id, seedFile);
    QCOMPARE(int(result), outcome);

    // Covers both a file that was deleted and one that was never there.
    if (after == none) {
        QVERIFY(!QFile::exists(file));
        return;
    }
    const QByteArray text = TestFiles::read(file);
    // A changed file may be laid out in any way, so only its content counts. The isObject() check
    // comes first because json() would turn broken output into an empty object and hide the reason
    // for the mismatch.
    if (outcome == int(HsFirefoxPolicy::Outcome::Changed)) {
        QVERIFY2(QJsonDocument::fromJson(text).isObject(), text.constData());
        QCOMPARE(json(text), json(after));
    } else {
        // Left as it was, to the byte.
        QCOMPARE(text, after);
        // A rewrite with the same bytes would pass the text comparison; the time is there to tell
        // it.
        QCOMPARE(QFileInfo(file).lastModified(), written);
    }
    // The seed belongs to the distribution and is only read.
    if (seed != none)
        QCOMPARE(TestFiles::read(seedFile), seed);
}

void TestFirefoxPolicy::addThenRemoveGivesTheAdministratorsFileBack()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("policies.json"));
    const QByteArray admin = R"({"policies": {"Homepage": {"URL": "https://school.example/", "Locked": true},
        "ExtensionSettings": {"*": {"installation_mode": "blocked"}}}})";
    QVERIFY(TestFiles::write(file, admin));
    QCOMPARE(HsFirefoxPolicy::add(file, id), HsFirefoxPolicy::Outcome::Changed);
    // A second add finds its entry in place and reports Unchanged, so repeated runs are harmless
    // to the file.
    QCOMPARE(HsFirefoxPolicy::add(file, id), HsFirefoxPolicy::Outcome::Unchanged);
    QCOMPARE(json(TestFiles::read(file)).value("policies").toObject().value("Homepage"),
        json(admin).value("policies").toObject().value("Homepage"));
    QCOMPARE(HsFirefoxPolicy::remove(file, id), HsFirefoxPolicy::Outcome::Changed);
    // Compared as documents, since no file for the replaced entry is passed here;
    // addThenRemoveKeepsTheAdministratorsText() compares bytes. The "*" entry keeps
    // ExtensionSettings from being empty, so the file stays.
    QCOMPARE(json(TestFiles::read(file)), json(admin));
    QCOMPARE(HsFirefoxPolicy::remove(file, id), HsFirefoxPolicy::Outcome::Unchanged);
}

// The administrator's file to the byte: its layout stays where our entry does not go, and its own
// entry for our extension, which ours replaces, comes back as it was written.
void TestFirefoxPolicy::addThenRemoveKeepsTheAdministratorsText_data()
{
    QTest::addColumn<QByteArray>("admin");
    // A piece of the administrator's text that must appear in the merged file exactly as written.
    QTest::addColumn<QByteArray>("untouched");
    // The space before the colon is the telling part: parsing the file and writing it out again
    // would lose it.
    QTest::newRow("indented by two, no extension settings")
        << QByteArray("{\n  \"policies\": {\n    \"DisableTelemetry\" : true\n  }\n}\n")
        << QByteArray("    \"DisableTelemetry\" : true");
    QTest::newRow("one line, settings of other add-ons") << QByteArray(
        R"({"policies":{"ExtensionSettings":{"*":{"installation_mode":"blocked"}},"Homepage":{"URL":"x"}}})")
                                                         << QByteArray(R"("Homepage":{"URL":"x"}}})");
    // Our key comes first and its value spans two lines, so the untouched piece is everything
    // after it. The old value is gone from the merged file and can only come back from the kept
    // one.
    QTest::newRow("an entry of its own for ours") << withId(
        "{\n\t\"policies\": {\n\t\t\"ExtensionSettings\": {\n\t\t\t\"{id}\": { \"installation_mode\": \"blocked\",\n"
        "\t\t\t\t\"blocked_install_message\": \"Not here\" },\n\t\t\t\"*\": {}\n\t\t}\n\t}\n}")
                                                  << QByteArray("\t\t\t\"*\": {}\n\t\t}\n\t}\n}");
}

void TestFirefoxPolicy::addThenRemoveKeepsTheAdministratorsText()
{
    QFETCH(QByteArray, admin);
    QFETCH(QByteArray, untouched);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("policies.json"));
    // Lies in a folder that does not exist yet, apart from the policies file.
    const QString kept = dir.filePath(QStringLiteral("state/firefox-entry.json"));
    QVERIFY(TestFiles::write(file, admin));

    QCOMPARE(HsFirefoxPolicy::add(file, id, QString(), kept), HsFirefoxPolicy::Outcome::Changed);
    const QByteArray merged = TestFiles::read(file);
    QCOMPARE(json(merged)
                 .value("policies")
                 .toObject()
                 .value("ExtensionSettings")
                 .toObject()
                 .value(id)
                 .toObject()
                 .value("installation_mode"),
        QJsonValue(QStringLiteral("force_installed")));
    QVERIFY2(merged.contains(untouched), merged.constData());
    // An upgrade runs it again: nothing changes, and what was kept stays as the first run kept it.
    const QByteArray keptText = TestFiles::read(kept);
    // If this run kept what it finds now, that would be our own entry, and the removal below could
    // no longer restore the administrator's "blocked".
    QCOMPARE(HsFirefoxPolicy::add(file, id, QString(), kept), HsFirefoxPolicy::Outcome::Unchanged);
    QCOMPARE(TestFiles::read(kept), keptText);

    QCOMPARE(HsFirefoxPolicy::remove(file, id, QString(), kept), HsFirefoxPolicy::Outcome::Changed);
    QCOMPARE(TestFiles::read(file), admin);
    // Once the entry is given back the kept copy has to go, or a later add could meet a stale one.
    QVERIFY(!QFile::exists(kept));
}

// Firefox runs as every user: a new file is readable by all; an administrator's keeps its mode.
void TestFirefoxPolicy::keepsTheFilesMode()
{
    QTemporaryDir dir;
    const QString created = dir.filePath(QStringLiteral("new/policies.json"));
    QCOMPARE(HsFirefoxPolicy::add(created, id), HsFirefoxPolicy::Outcome::Changed);
    QVERIFY(QFileInfo(created).permission(QFile::ReadOther));

    const QString existing = dir.filePath(QStringLiteral("policies.json"));
    QVERIFY(TestFiles::write(existing, "{}"));
    // Mode 0640, which differs from what a new file must have: others may not read it, so a reset
    // to the default for new files would show.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(existing, mode));
    QCOMPARE(HsFirefoxPolicy::add(existing, id), HsFirefoxPolicy::Outcome::Changed);
    // Qt also reports the current user's own rights as the User flags. For 0640 that adds ReadUser
    // and WriteUser, which are not in "mode", so they are masked out before comparing.
    QCOMPARE(QFileInfo(existing).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
}

void TestFirefoxPolicy::programTellsByItsExitCode()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("policies.json"));
    // Gives -1 when the tool does not start, crashes or takes over 20 seconds. No expected code is
    // -1, so such a run fails the comparison; exitCode() means something only after a normal exit.
    const auto run = [](const QStringList& args) {
        QProcess tool;
        tool.start(QStringLiteral(HUSHWELL_POLICY_TOOL), args);
        return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    };
    QCOMPARE(run({ QStringLiteral("add"), file }), 0);
    // The tool is given no id, so this also holds that it uses the same one as the test.
    QCOMPARE(json(TestFiles::read(file)).value("policies").toObject().value("ExtensionSettings").toObject().value(id),
        QJsonValue(HsFirefoxPolicy::entry(id)));
    // A seed path that leads nowhere is no error. Our entry was alone, so the file goes, as in the
    // table's row for that case.
    QCOMPARE(run({ QStringLiteral("remove"), file, QStringLiteral("--seed"), dir.filePath("missing.json") }), 0);
    QVERIFY(!QFile::exists(file));
    QVERIFY(TestFiles::write(file, "not json"));
    // Exit code 3 stands for a file it could not read as policies, and the text must survive the
    // attempt.
    QCOMPARE(run({ QStringLiteral("add"), file }), 3);
    QCOMPARE(TestFiles::read(file), QByteArray("not json"));
    // Exit code 2 answers a wrong call: an unknown action here, no arguments below.
    QCOMPARE(run({ QStringLiteral("merge"), file }), 2);
    QCOMPARE(run({}), 2);
}

// Runs on QCoreApplication, so no display is needed. The .moc include after it is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFirefoxPolicy)
#include "tst_firefoxpolicy.moc"
