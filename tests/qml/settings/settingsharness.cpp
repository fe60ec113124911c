// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsharness.h"

#include "hsconstants.h"
#include "hsprotocol.h"
#include "localserver.h"
#include "standinguard.h"
#include "wspeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

namespace {
const QString& chromiumId = HsConstants::chromiumExtensionId;
const QString& firefoxPackage = HsConstants::firefoxExtensionFile;
} // namespace

// Starts with Chromium and Firefox launchable and Vivaldi without a program. Firefox's profile
// holds the extension's package, Chromium's has no extension yet. The server is borrowed: nothing
// here deletes it, and rules() and openExtension() use it without a null check.
SettingsHarness::SettingsHarness(LocalServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server)
{
    writeBrowser(QStringLiteral("Chromium"));
    writeBrowser(QStringLiteral("Firefox"));
    QDir().mkpath(path(QStringLiteral("chromium/Default/Extensions")));
    QDir().mkpath(path(QStringLiteral("firefox/abc.default/extensions")));
    QFile package(path(QStringLiteral("firefox/abc.default/extensions/") + firefoxPackage));
    if (package.open(QIODevice::WriteOnly))
        package.close();
}

SettingsHarness::~SettingsHarness()
{
    closeExtensions();
}

bool SettingsHarness::setSystemLayer(bool on)
{
    return m_guard.setOn(on);
}

QString SettingsHarness::path(const QString& relative) const
{
    return m_tree.path() + QLatin1Char('/') + relative;
}

// Writes a shell script in place of the browser. Run as bin/chromium with the argument X, it
// leaves X in bin/chromium.launched, where launchedAddress() reads it; a later run overwrites the
// record.
bool SettingsHarness::writeBrowser(const QString& name) const
{
    const QString lower = name.toLower();
    QDir().mkpath(path(QStringLiteral("bin")));
    QFile script(path(QStringLiteral("bin/") + lower));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // printf '%s' adds no line end, so the record is exactly the argument.
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.launched\"\n");
    // Closing flushes the buffered text, so the script is whole before anything can run it.
    script.close();
    return script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

// The paths must agree with what the other methods write: programs under the lower-case browser
// name, policies where setChromiumManaged() and setFirefoxManaged() put them. Vivaldi's entry
// leaves out the system and policy paths.
QList<HsBrowserEntry> SettingsHarness::browsers() const
{
    return {
        { QStringLiteral("Chromium"), HsBrowserKind::Chromium, { path(QStringLiteral("bin/chromium")) },
            { path(QStringLiteral("chromium/Default/Extensions/")) },
            { path(QStringLiteral("system/chromium/hushwell/manifest.json")) },
            { path(QStringLiteral("policies/chromium/")) } },
        { QStringLiteral("Firefox"), HsBrowserKind::Firefox, { path(QStringLiteral("bin/firefox")) },
            { path(QStringLiteral("firefox/")) }, {}, { path(QStringLiteral("policies/firefox/policies.json")) } },
        { QStringLiteral("Vivaldi"), HsBrowserKind::Chromium, { path(QStringLiteral("bin/vivaldi")) },
            { path(QStringLiteral("vivaldi/Default/Extensions/")) } },
    };
}

QString SettingsHarness::rules() const
{
    return QString::fromUtf8(m_server->readRulesFile());
}

// Each successful call adds one more connection, kept until closeExtensions(). A peer that fails
// to open is deleted at once and never listed, so the list holds opened peers only.
bool SettingsHarness::openExtension()
{
    auto* peer = new WsPeer(QString(), this);
    if (!peer->open(m_server->url())) {
        delete peer;
        return false;
    }
    peer->send(HsProtocol::extensionHello);
    m_extensions << peer;
    return true;
}

void SettingsHarness::closeExtensions()
{
    // as_const keeps the loop from detaching the shared list.
    for (WsPeer* peer : std::as_const(m_extensions)) {
        peer->close();
        peer->deleteLater();
    }
    m_extensions.clear();
}

// Reads the earliest opened connection only, whatever later ones received.
QStringList SettingsHarness::extensionTexts() const
{
    return m_extensions.isEmpty() ? QStringList() : m_extensions.first()->texts();
}

// Succeeds too when the folder is already in the wanted state.
bool SettingsHarness::setChromiumExtension(bool installed)
{
    QDir folder(path(QStringLiteral("chromium/Default/Extensions/") + chromiumId));
    return installed ? folder.mkpath(QStringLiteral(".")) : folder.removeRecursively();
}

// With `present` false the text is ignored, and a file already gone counts as success. Otherwise
// the whole file is replaced, not merged.
bool SettingsHarness::writePolicy(const QString& relative, bool present, const QByteArray& text) const
{
    const QString policy = path(relative);
    if (!present)
        return !QFile::exists(policy) || QFile::remove(policy);
    QDir().mkpath(QFileInfo(policy).absolutePath());
    QFile file(policy);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool SettingsHarness::setChromiumManaged(bool managed)
{
    return writePolicy(QStringLiteral("policies/chromium/hushwell.json"), managed,
        "{\"ExtensionInstallForcelist\": [\"" + chromiumId.toLatin1()
            + "\"], \"IncognitoModeAvailability\": 1, \"BrowserGuestModeEnabled\": false}");
}

bool SettingsHarness::setFirefoxManaged(bool managed)
{
    return writePolicy(QStringLiteral("policies/firefox/policies.json"), managed,
        "{\"policies\": {\"ExtensionSettings\": {\"" + HsConstants::firefoxExtensionId.toLatin1()
            + "\": {\"installation_mode\": \"force_installed\", \"private_browsing\": true}}}}");
}

QString SettingsHarness::launchedPage(const QString& browser) const
{
    const QUrl address(launchedAddress(browser));
    QFile page(address.toLocalFile());
    return address.isLocalFile() && page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

QString SettingsHarness::launchedAddress(const QString& browser) const
{
    QFile record(path(QStringLiteral("bin/") + browser.toLower() + QStringLiteral(".launched")));
    return record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()) : QString();
}

// Records outlast the launch, so without this a test could take an earlier launch for a new one.
void SettingsHarness::forgetLaunches()
{
    for (const char* name : { "chromium", "firefox", "vivaldi" })
        QFile::remove(path(QStringLiteral("bin/%1.launched").arg(QLatin1String(name))));
}

// Keys go to the item's window, so the item needs the focus to receive them. Characters must be
// Latin-1; others turn into 0.
void SettingsHarness::typeText(QQuickItem* item, const QString& text)
{
    if (!item || !item->window())
        return;
    for (const QChar c : text)
        QTest::keyClick(item->window(), c.toLatin1());
}

void SettingsHarness::pressKey(QQuickItem* item, int key)
{
    if (item && item->window())
        QTest::keyClick(item->window(), Qt::Key(key));
}
