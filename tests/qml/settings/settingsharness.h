// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsbrowsertable.h"
#include "standinguard.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class LocalServer;
class QQuickItem;
class WsPeer;

// What the settings pages' tests see besides the scenes ("harness" in QML): the server's rules
// file, extension-like peers on the server, and a fake tree of browsers.
class SettingsHarness : public QObject {
    Q_OBJECT

public:
    SettingsHarness(LocalServer* server, QObject* parent = nullptr);
    ~SettingsHarness() override;

    // Three browsers: "Chromium" (installed, without the extension, with a policy folder),
    // "Firefox" (installed, with it) and "Vivaldi" (not installed). Each installed one is a script
    // that records the address it was started with.
    QList<HsBrowserEntry> browsers() const;

    // The server's rules file as text.
    Q_INVOKABLE QString rules() const;
    // Connects one more peer that says "extension"; false when it could not connect.
    Q_INVOKABLE bool openExtension();
    Q_INVOKABLE void closeExtensions();
    // Every text the first extension peer received.
    Q_INVOKABLE QStringList extensionTexts() const;
    // Puts the extension into, or takes it out of, the Chromium profile.
    Q_INVOKABLE bool setChromiumExtension(bool installed);
    // Writes, or removes, strict mode's policy for Chromium: the extension installed by force,
    // Incognito windows off.
    Q_INVOKABLE bool setChromiumManaged(bool managed);
    // Writes, or removes, strict mode's policy for Firefox: the extension locked, and allowed in
    // private windows.
    Q_INVOKABLE bool setFirefoxManaged(bool managed);
    // The address the named fake browser was last started with; empty if it was not.
    Q_INVOKABLE QString launchedAddress(const QString& browser) const;
    // The text of the local page it was started with; empty if there is none.
    Q_INVOKABLE QString launchedPage(const QString& browser) const;
    Q_INVOKABLE void forgetLaunches();
    // Starts, or stops, strict mode's guard (its service in-process) where the GUI looks for it.
    Q_INVOKABLE bool setSystemLayer(bool on);
    // Key clicks to the window of `item` (TestCase's own key functions reach only the test's
    // window, not the settings window).
    Q_INVOKABLE void typeText(QQuickItem* item, const QString& text);
    Q_INVOKABLE void pressKey(QQuickItem* item, int key);

private:
    QString path(const QString& relative) const;
    bool writeBrowser(const QString& name) const;
    bool writePolicy(const QString& relative, bool present, const QByteArray& text) const;

    LocalServer* m_server = nullptr;
    QList<WsPeer*> m_extensions;
    StandInGuard m_guard;
    QTemporaryDir m_tree;
};
