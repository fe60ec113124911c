// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The guard's section of the hosts file, on a hosts file of the test's own: what goes in, that
// every other byte stays, and that the file is exactly what it was once the section goes.
#include "hshostsfile.h"
#include "hshostssection.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray debianHosts = "127.0.0.1\tlocalhost\n127.0.1.1\tdesk.example.org\tdesk\n\n"
                               "# The following lines are desirable for IPv6 capable hosts\n"
                               "::1     localhost ip6-localhost ip6-loopback\nff02::1 ip6-allnodes\n";

QByteArray section(const QStringList& names)
{
    return HsHostsSection::compose(QByteArray(), names);
}
} // namespace

class TestHostsFile : public QObject {
    Q_OBJECT

private slots:
    void sectionLines()
    {
        const QStringList names = HsHostsSection::names({ "example.org", "xn--e1afmkfd.xn--p1ai" });
        QCOMPARE(names,
            QStringList({ "example.org", "www.example.org", "xn--e1afmkfd.xn--p1ai", "www.xn--e1afmkfd.xn--p1ai" }));
        const QByteArray text = section(names);
        QVERIFY(text.startsWith(HsHostsSection::beginMarker()
            + "\n0.0.0.0 example.org\n:: example.org\n"
              "0.0.0.0 www.example.org\n:: www.example.org\n"));
        QVERIFY(text.endsWith(":: www.xn--e1afmkfd.xn--p1ai\n" + HsHostsSection::endMarker() + "\n"));
        QCOMPARE(HsHostsSection::sectionBytes(names), text.size());
        // A name as long as a name may be has no room for its www. form.
        const QString longest
            = QString(63, 'a') + '.' + QString(63, 'b') + '.' + QString(63, 'c') + '.' + QString(61, 'd');
        QCOMPARE(HsHostsSection::names({ longest }), QStringList { longest });
    }

    // What strip() leaves of files that hold sections, whole or damaged, anywhere.
    void strip_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("stripped");
        const QByteArray begin = HsHostsSection::beginMarker() + "\n";
        const QByteArray end = HsHostsSection::endMarker() + "\n";
        const QByteArray ours = "0.0.0.0 a.test\n:: a.test\n";

        QTest::newRow("no section") << debianHosts << debianHosts;
        QTest::newRow("section first") << begin + ours + end + debianHosts << debianHosts;
        QTest::newRow("pushed down by an administrator's lines")
            << "10.0.0.1 nas\n" + begin + ours + end + debianHosts << "10.0.0.1 nas\n" + debianHosts;
        QTest::newRow("an administrator's line inside") << begin + "0.0.0.0 a.test\n10.0.0.1 nas\n:: a.test\n" + end
                + debianHosts << "10.0.0.1 nas\n" + debianHosts;
        QTest::newRow("turned into CRLF by an editor") << "0.0.0.0 x\r\n" + QByteArray(begin).replace("\n", "\r\n")
                + "0.0.0.0 a.test\r\n" + QByteArray(end).replace("\n", "\r\n")
                + "127.0.0.1 localhost\r\n" << QByteArray("0.0.0.0 x\r\n127.0.0.1 localhost\r\n");
        // Without its end, the lines below may be the administrator's own block list.
        QTest::newRow("end cut off") << begin + ours + "0.0.0.0 ads.example\n" << ours + "0.0.0.0 ads.example\n";
        QTest::newRow("a lone end") << "127.0.0.1 localhost\n" + end << QByteArray("127.0.0.1 localhost\n");
        QTest::newRow("two sections") << begin + ours + end + debianHosts + begin + ours + end << debianHosts;
        QTest::newRow("section at the very end, no final newline")
            << debianHosts + begin + ours + HsHostsSection::endMarker() << debianHosts;
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void strip()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, stripped);
        QCOMPARE(HsHostsSection::strip(content), stripped);
        QCOMPARE(HsHostsSection::strip(stripped), stripped);
    }

    // The file the guard writes: the section first, every byte of the administrator's after it,
    // the owner and mode kept; and the file as it was once the last block is over.
    void applyAndTakeBack_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("adminPart"); // what stays, and what the file is after
        const QByteArray old = HsHostsSection::compose(QByteArray(), { "old.test", "www.old.test" });

        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("administrator's lines") << debianHosts << debianHosts;
        QTest::newRow("an old section") << old + debianHosts << debianHosts;
        QTest::newRow("CRLF") << QByteArray(debianHosts).replace("\n", "\r\n")
                              << QByteArray(debianHosts).replace("\n", "\r\n");
        QTest::newRow("no final newline")
            << QByteArray("127.0.0.1 localhost\n::1 localhost") << QByteArray("127.0.0.1 localhost\n::1 localhost");
        QTest::newRow("a large administrator's list") << QByteArray("0.0.0.0 ads.example\n").repeated(200000)
                                                      << QByteArray("0.0.0.0 ads.example\n").repeated(200000);
    }
    void applyAndTakeBack()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, adminPart);
        QTemporaryDir folder;
        const QString path = folder.filePath("hosts");
        QVERIFY(TestFiles::write(path, before));
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0640) == 0);
        // Another owner, where the test may give one.
        const bool root = geteuid() == 0;
        if (root)
            QVERIFY(chown(QFile::encodeName(path).constData(), 1234, 5678) == 0);

        HsHostsFile hosts(path);
        const QStringList names = HsHostsSection::names({ "a.test", "b.test" });
        QCOMPARE(hosts.apply(names), HsHostsFile::Result::Written);
        QVERIFY(hosts.usable());
        QCOMPARE(TestFiles::read(path), section(names) + adminPart);
        QVERIFY(!hosts.changedSinceLastLook());
        struct stat info { };
        QVERIFY(stat(QFile::encodeName(path).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        if (root) {
            QCOMPARE(info.st_uid, uid_t(1234));
            QCOMPARE(info.st_gid, gid_t(5678));
        }
        // Nothing new: nothing written.
        QCOMPARE(hosts.apply(names), HsHostsFile::Result::Unchanged);

        QCOMPARE(hosts.apply({}), HsHostsFile::Result::Written);
        QCOMPARE(TestFiles::read(path), adminPart);
        // No temporary file stays behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "hosts" });
    }

    // An administrator's edit is kept: one made while the guard writes, and one made since.
    void administratorsEdits()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("hosts");
        QVERIFY(TestFiles::write(path, debianHosts));
        HsHostsFile hosts(path);
        const QStringList names = HsHostsSection::names({ "a.test" });
        int edits = 0;
        hosts.setBeforeReplace([&] {
            if (edits++ == 0)
                QVERIFY(TestFiles::write(path, debianHosts + "10.0.0.1 nas\n"));
        });
        QCOMPARE(hosts.apply(names), HsHostsFile::Result::Written);
        QCOMPARE(edits, 2);
        QCOMPARE(TestFiles::read(path), section(names) + debianHosts + "10.0.0.1 nas\n");

        // An editor's save: the whole file anew, our section dropped, a line added.
        hosts.setBeforeReplace({});
        QTest::qWait(10);
        QVERIFY(TestFiles::write(path, debianHosts + "10.0.0.2 printer\n"));
        QVERIFY(hosts.changedSinceLastLook());
        QCOMPARE(hosts.apply(names), HsHostsFile::Result::Written);
        QCOMPARE(TestFiles::read(path), section(names) + debianHosts + "10.0.0.2 printer\n");
        QCOMPARE(hosts.apply({}), HsHostsFile::Result::Written);
        QCOMPARE(TestFiles::read(path), debianHosts + "10.0.0.2 printer\n");
    }

    // A file that is not the guard's to write is left as it is.
    void leftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link") << "link";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("missing") << "missing";
        QTest::newRow("larger than the limit") << "huge";
    }
    void leftAlone()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        const QString path = folder.filePath("hosts");
        const QString target = folder.filePath("real-hosts");
        QVERIFY(TestFiles::write(target, debianHosts));
        if (kind == "link")
            QVERIFY(QFile::link(target, path));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (kind == "huge")
            QVERIFY(TestFiles::write(path, debianHosts)
                && truncate(QFile::encodeName(path).constData(), HsHostsFile::maxFileBytes + 1) == 0);

        HsHostsFile hosts(path);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("left alone, the sites are not blocked there"));
        QCOMPARE(hosts.apply(HsHostsSection::names({ "a.test" })), HsHostsFile::Result::LeftAlone);
        QVERIFY(!hosts.usable());
        QCOMPARE(TestFiles::read(target), debianHosts);
        if (kind == "link")
            QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        if (kind == "huge")
            QCOMPARE(QFileInfo(path).size(), HsHostsFile::maxFileBytes + 1);
        // Said once, not at every look.
        QCOMPARE(hosts.apply(HsHostsSection::names({ "a.test" })), HsHostsFile::Result::LeftAlone);
    }
};

QTEST_GUILESS_MAIN(TestHostsFile)

#include "tst_hostsfile.moc"
