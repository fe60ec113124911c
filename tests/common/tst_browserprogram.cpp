// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// The browsers told by the programs their processes run.
#include "hsbrowserprogram.h"

#include <QTest>

// Checks which browser key HsBrowserProgram::browserKey() gives for an executable's path. Each row
// of processes_data() pairs a path with the expected key, and processes() runs once per row.
class TestBrowserProgram : public QObject {
    Q_OBJECT

private slots:
    void processes_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("browser");
        QTest::newRow("Firefox ESR") << "/usr/lib/firefox-esr/firefox-esr"
                                     << "firefox";
        QTest::newRow("Firefox") << "/usr/lib/firefox/firefox"
                                 << "firefox";
        // Linux adds " (deleted)" to the /proc/<pid>/exe link once the running file has been
        // replaced, so the suffix must not hide the browser.
        QTest::newRow("Firefox, updated while it runs") << "/usr/lib/firefox/firefox-bin (deleted)"
                                                        << "firefox";
        QTest::newRow("Chromium") << "/usr/lib/chromium/chromium"
                                  << "chromium";
        // The file is called chrome here too, yet the key is chromium: the file name alone cannot
        // decide, the folders count as well.
        QTest::newRow("Chromium's Snap") << "/snap/chromium/3001/usr/lib/chromium-browser/chrome"
                                         << "chromium";
        QTest::newRow("Google Chrome") << "/opt/google/chrome/chrome"
                                       << "chrome";
        // Inside the Flatpak no folder names Google, so this path must be known in its own right.
        QTest::newRow("Google Chrome's Flatpak") << "/app/extra/chrome"
                                                 << "chrome";
        QTest::newRow("Edge") << "/opt/microsoft/msedge/msedge"
                              << "edge";
        QTest::newRow("Opera") << "/usr/lib/x86_64-linux-gnu/opera/opera"
                               << "opera";
        QTest::newRow("Vivaldi") << "/opt/vivaldi/vivaldi-bin"
                                 << "vivaldi";
        QTest::newRow("Yandex Browser") << "/opt/yandex/browser/yandex_browser"
                                        << "yandex";
        QTest::newRow("a shell") << "/usr/bin/bash"
                                 << "";
        // Guards against matching part of a file name: the path contains "firefox", but the
        // program is another one.
        QTest::newRow("firefox in a name only") << "/usr/bin/firefox-wrapper-helper"
                                                << "";
    }
    void processes()
    {
        QFETCH(QString, executable);
        // QTEST compares the result with this row's "browser" column, so that column needs no
        // QFETCH.
        QTEST(HsBrowserProgram::browserKey(executable), "browser");
    }
};

QTEST_MAIN(TestBrowserProgram)
#include "tst_browserprogram.moc"
