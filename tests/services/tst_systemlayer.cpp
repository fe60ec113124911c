// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether the GUI sees strict mode's system layer: the real guard's service in-process on a
// socket of the test's own, running, gone, or with a hosts file it may not write.
#include "eventwait.h"
#include "hsguard.h"
#include "hssystemlayer.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSystemLayer : public QObject {
    Q_OBJECT

private slots:
    void followsTheGuard()
    {
        QTemporaryDir folder;
        HsGuard::Paths paths;
        paths.socket = folder.filePath("guard.sock");
        paths.hostsFile = folder.filePath("hosts");
        paths.stateFile = folder.filePath("guard.json");
        QVERIFY(TestFiles::write(paths.hostsFile, "127.0.0.1 localhost\n"));
        HsSystemLayer layer(paths.socket);
        QSignalSpy changed(&layer, &HsSystemLayer::onChanged);
        layer.check();
        QVERIFY(!layer.on());

        auto guard = std::make_unique<HsGuard>(paths);
        QVERIFY(guard->start());
        layer.check();
        QVERIFY(changed.wait());
        QVERIFY(layer.on());

        // A hosts file that is a link is left alone: no layer.
        guard.reset();
        QVERIFY(QFile::rename(paths.hostsFile, folder.filePath("real-hosts")));
        QVERIFY(QFile::link(folder.filePath("real-hosts"), paths.hostsFile));
        guard = std::make_unique<HsGuard>(paths);
        QVERIFY(guard->start());
        layer.check();
        QVERIFY(changed.wait());
        QVERIFY(!layer.on());

        // Gone.
        QVERIFY(QFile::remove(paths.hostsFile) && QFile::rename(folder.filePath("real-hosts"), paths.hostsFile));
        guard = std::make_unique<HsGuard>(paths);
        QVERIFY(guard->start());
        layer.check();
        QVERIFY(waitUntil([&] { return layer.on(); }));
        guard.reset();
        layer.check();
        QVERIFY(!layer.on());
    }
};

QTEST_GUILESS_MAIN(TestSystemLayer)

#include "tst_systemlayer.moc"
