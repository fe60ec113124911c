// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Which browsers a running block reaches: the programs this user runs (a fake /proc here), the
// browsers the server says extensions are connected from, and what is announced once per block.
#include "hsbrowser.h"
#include "hsbrowsercoverage.h"
#include "hsobjectlistmodel.h"
#include "timerseam.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A /proc of its own: one folder per process with its exe link, as the kernel shows it.
class FakeProc {
public:
    bool run(int pid, const QString& executable) const
    {
        const QString folder = path() + QLatin1Char('/') + QString::number(pid);
        return QDir().mkpath(folder) && QFile::link(executable, folder + QStringLiteral("/exe"));
    }
    bool end(int pid) const { return QDir(path() + QLatin1Char('/') + QString::number(pid)).removeRecursively(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
} // namespace

class TestBrowserCoverage : public QObject {
    Q_OBJECT

private:
    HsObjectListModel<HsBrowser> browsers;

    // The coverage of the three browsers, announcing at once once it is told to.
    std::unique_ptr<HsBrowserCoverage> coverage(const QString& proc)
    {
        auto made = std::make_unique<HsBrowserCoverage>(&browsers, nullptr, proc);
        shortenTimer(made.get(), QStringLiteral("settleTimer"), 50);
        return made;
    }

private slots:
    void initTestCase()
    {
        browsers.append(new HsBrowser(QStringLiteral("Google Chrome"), HsBrowserKind::Chromium, {}, {}));
        browsers.append(new HsBrowser(QStringLiteral("Firefox"), HsBrowserKind::Firefox, {}, {}));
        browsers.append(new HsBrowser(QStringLiteral("Chromium"), HsBrowserKind::Chromium, {}, {}));
    }

    void running()
    {
        FakeProc proc;
        QVERIFY(proc.run(101, QStringLiteral("/usr/lib/firefox-esr/firefox-esr")));
        QVERIFY(proc.run(102, QStringLiteral("/usr/lib/chromium/chromium")));
        QVERIFY(proc.run(103, QStringLiteral("/usr/bin/bash")));
        QVERIFY(QDir().mkpath(proc.path() + QStringLiteral("/self")));
        QCOMPARE(HsBrowserCoverage::runningBrowsers(proc.path()),
            (QSet<QString> { QStringLiteral("firefox"), QStringLiteral("chromium") }));
        QCOMPARE(HsBrowserCoverage::runningBrowsers(proc.path() + QStringLiteral("/none")), std::nullopt);
    }

    // During a block: a running browser without an extension is named once it has stayed so a
    // moment, and announced once per block; one that regains its extension is taken off at once.
    void duringABlock()
    {
        FakeProc proc;
        QVERIFY(proc.run(101, QStringLiteral("/usr/lib/firefox-esr/firefox-esr")));
        QVERIFY(proc.run(102, QStringLiteral("/usr/lib/chromium/chromium")));
        const auto watch = coverage(proc.path());
        QSignalSpy lost(watch.get(), &HsBrowserCoverage::coverageLost);
        watch->setExtensionBrowsers({ { QStringLiteral("firefox"), 1 } });
        QCOMPARE(watch->connected(), QStringList { QStringLiteral("Firefox") });
        // Nothing is uncovered while no block runs.
        QTest::qWait(100);
        QCOMPARE(watch->uncovered(), QStringList());

        watch->setBlocking(true);
        QTRY_COMPARE(watch->uncovered(), QStringList { QStringLiteral("Chromium") });
        QCOMPARE(lost.size(), 1);
        QCOMPARE(lost.takeFirst(), (QVariantList { QStringLiteral("Chromium"), false }));

        // Firefox's extension goes away for a moment and comes back: nothing is said.
        watch->setExtensionBrowsers({});
        watch->setExtensionBrowsers({ { QStringLiteral("firefox"), 1 } });
        QTest::qWait(150);
        QCOMPARE(lost.size(), 0);

        // It goes for good: Firefox is named beside Chromium, which is not announced again.
        watch->setExtensionBrowsers({ { QStringLiteral("other"), 1 } });
        QTRY_COMPARE(watch->uncovered(), (QStringList { QStringLiteral("Firefox"), QStringLiteral("Chromium") }));
        QCOMPARE(watch->connected(), QStringList());
        QCOMPARE(lost.size(), 1);
        QCOMPARE(lost.takeFirst(), (QVariantList { QStringLiteral("Firefox"), true }));

        // Chromium is closed, Firefox's extension is back: both off the list at once.
        QVERIFY(proc.end(102));
        watch->setExtensionBrowsers({ { QStringLiteral("firefox"), 2 } });
        QCOMPARE(watch->uncovered(), QStringList());

        // The block ends: nothing is named; the next block announces anew.
        watch->setExtensionBrowsers({});
        watch->setBlocking(false);
        QCOMPARE(watch->uncovered(), QStringList());
        watch->setBlocking(true);
        QTRY_COMPARE(watch->uncovered(), QStringList { QStringLiteral("Firefox") });
        QCOMPARE(lost.size(), 1);
        QCOMPARE(lost.takeFirst(), (QVariantList { QStringLiteral("Firefox"), false }));
    }

    // Strict mode's system layer blocks a block list's sites in every browser: none is named then.
    void systemLayer()
    {
        FakeProc proc;
        QVERIFY(proc.run(102, QStringLiteral("/usr/lib/chromium/chromium")));
        const auto watch = coverage(proc.path());
        QSignalSpy lost(watch.get(), &HsBrowserCoverage::coverageLost);
        watch->setSystemLayer(true);
        watch->setBlocking(true);
        QTest::qWait(150);
        QCOMPARE(watch->uncovered(), QStringList());
        QCOMPARE(lost.size(), 0);
        // A white list it cannot hold: Chromium, without the extension, is named again.
        watch->setSystemLayer(false);
        QTRY_COMPARE(watch->uncovered(), QStringList { QStringLiteral("Chromium") });
        watch->setSystemLayer(true);
        QCOMPARE(watch->uncovered(), QStringList());
    }

    // Without /proc only a browser whose extension left during the block is known to run.
    void withoutProc()
    {
        const auto watch = coverage(QStringLiteral("/nonexistent/proc"));
        QSignalSpy lost(watch.get(), &HsBrowserCoverage::coverageLost);
        watch->setExtensionBrowsers({ { QStringLiteral("chrome"), 1 } });
        watch->setBlocking(true);
        QTest::qWait(150);
        QCOMPARE(watch->uncovered(), QStringList());
        watch->setExtensionBrowsers({});
        QTRY_COMPARE(watch->uncovered(), QStringList { QStringLiteral("Google Chrome") });
        QCOMPARE(lost.size(), 1);
        QCOMPARE(lost.takeFirst(), (QVariantList { QStringLiteral("Google Chrome"), true }));
    }
};

QTEST_GUILESS_MAIN(TestBrowserCoverage)
#include "tst_browsercoverage.moc"
