// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsinstallguide.h"

#include "hsbrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {
// The text goes in as markup, since it often carries code() or link elements. Escaping plain text
// is therefore the caller's job.
QString paragraph(const QString& text)
{
    return QStringLiteral("<p>") + text + QStringLiteral("</p>\n");
}

// Items are markup too, as in paragraph(). The browser numbers them, so their order in the list is
// the order the reader follows.
QString steps(const QStringList& items)
{
    QString list = QStringLiteral("<ol>\n");
    for (const QString& item : items)
        list += QStringLiteral("<li>") + item + QStringLiteral("</li>\n");
    return list + QStringLiteral("</ol>\n");
}

// Takes plain text and escapes it here; passing text that is already escaped would show its
// entities to the reader.
QString code(const QString& text)
{
    return QStringLiteral("<code>") + text.toHtmlEscaped() + QStringLiteral("</code>");
}

QString fileLink(const QString& path)
{
    return QStringLiteral("<a href=\"") + QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped()
        + QStringLiteral("\">") + code(path) + QStringLiteral("</a>");
}

// The extensions page of a Chromium-family browser, as its address bar takes it.
QString extensionsAddress(const QString& name)
{
    if (name == QLatin1String("Microsoft Edge"))
        return QStringLiteral("edge://extensions");
    if (name == QLatin1String("Opera"))
        return QStringLiteral("opera://extensions");
    if (name == QLatin1String("Vivaldi"))
        return QStringLiteral("vivaldi://extensions");
    if (name == QLatin1String("Yandex Browser"))
        return QStringLiteral("browser://extensions");
    return QStringLiteral("chrome://extensions");
}
} // namespace

// Builds the page purely from the flags stored on the browser; it does not look at the disk. The
// private windows text is chosen first, because several of the body's branches reuse it, and then
// one branch is picked by how the extension got there.
QString HsInstallGuide::page(const HsBrowser& browser, const QString& extensionFolder)
{
    // Escaped once here and used as markup from then on, in the title as well as the body. The
    // address lookup below needs the raw name instead.
    const QString name = browser.name().toHtmlEscaped();
    const bool firefox = browser.isFirefox();
    const QString extensions = code(firefox ? QStringLiteral("about:addons") : extensionsAddress(browser.name()));
    // What the policies do to private windows, read from them; otherwise how to allow it there.
    QString privateWindows;
    // A policy that switches these windows off is tested first, since advice on allowing the
    // extension there would be useless. That policy can exist without strict mode, hence the two
    // wordings.
    if (browser.privateWindowsOff())
        privateWindows = browser.managed()
            ? tr("Incognito and guest windows are switched off in %1 while strict mode is on.").arg(name)
            : tr("Incognito windows are switched off in %1 by the system's policies.").arg(name);
    else if (browser.runsInPrivateWindows())
        privateWindows = tr("It blocks in private windows too.");
    else if (firefox)
        privateWindows = tr("To block in private windows too: open Add-ons and themes (%1), choose Hushwell and set "
                            "Run in Private Windows to Allow.")
                             .arg(extensions);
    else
        privateWindows = tr("To block in incognito windows too: open the extensions page (%1), press Details under "
                            "Hushwell and switch on Allow in Incognito.")
                             .arg(extensions);

    QString body;
    // The branches run from the most specific state to the broadest. The checker also sets
    // extensionInstalled() for managed and system-wide copies, so testing it earlier would offer
    // removal steps for a copy the user cannot remove that way.
    if (browser.managed()) {
        body += paragraph(tr("Strict mode is on: the system's policy installed the Hushwell extension in %1 for every "
                             "profile. It is managed, so it cannot be switched off or removed in the browser.")
                              .arg(name));
        body += paragraph(privateWindows);
        body += paragraph(tr("Strict mode ends when the package hushwell-strict is removed, for example with %1.")
                              .arg(code(QStringLiteral("sudo apt remove hushwell-strict"))));
    } else if (browser.systemInstalled()) {
        body += paragraph(
            tr("The Hushwell package installed the extension in %1 for every profile; removing the package removes it.")
                .arg(name));
        if (firefox)
            body
                += paragraph(tr("In a profile that was there before the package, the extension first opens a page that "
                                "asks for access to web sites: press \"Allow access to sites\" there."));
        body += paragraph(privateWindows);
    } else if (browser.extensionInstalled()) {
        body += paragraph(tr("The Hushwell extension is installed in this profile of %1.").arg(name));
        body += paragraph(firefox
                ? tr("To remove it: open Add-ons and themes (%1), open the menu of Hushwell and choose Remove.")
                      .arg(extensions)
                : tr("To remove it: open the extensions page (%1), find Hushwell and press Remove.").arg(extensions));
    } else {
        body += paragraph(tr("No store lists the Hushwell extension yet. Install it in %1 from the folder that came "
                             "with Hushwell:")
                              .arg(name));
        if (firefox) {
            // Both values go into one arg() call, which fills the markers in a single pass. A
            // "%20" in an encoded link is then never mistaken for a marker, as it could be if
            // another arg() ran over the result.
            body += steps({ tr("Firefox accepts only signed add-ons unless told otherwise: open %1 and set %2 to false "
                               "(Firefox ESR and Developer Edition only).")
                                .arg(code(QStringLiteral("about:config")),
                                    code(QStringLiteral("xpinstall.signatures.required"))),
                tr("Open Add-ons and themes (%1), choose Install Add-on From File… in the gear menu and pick %2.")
                    .arg(extensions, fileLink(extensionFolder + QStringLiteral("/hushwell-firefox.xpi"))),
                privateWindows });
        } else {
            // Load unpacked needs the folder that directly holds manifest.json, so the link points
            // to the chromium subfolder and not to its parent.
            body += steps({ tr("Open the extensions page: type %1 into the address bar.").arg(extensions),
                tr("Switch on Developer mode."),
                tr("Press Load unpacked and choose the folder %1.")
                    .arg(fileLink(extensionFolder + QStringLiteral("/chromium"))),
                privateWindows });
        }
        body += paragraph(tr("The folder: %1").arg(fileLink(extensionFolder)));
    }

    // Already markup, because the name in it is escaped; it is used unchanged in both the title
    // element and the heading.
    const QString title = tr("Hushwell in %1").arg(name);
    //: The language code of this translation, for the page's lang attribute.
    const QString language = tr("en");
    // The parts are joined with + because the body may hold percent-encoded links. Running arg()
    // over the finished page would replace sequences such as "%20".
    return QStringLiteral("<!doctype html>\n<html lang=\"") + language.toHtmlEscaped()
        + QStringLiteral("\">\n<head>\n<meta charset=\"utf-8\">\n<title>") + title
        + QStringLiteral("</title>\n<style>\n"
                         "body { font-family: system-ui, sans-serif; max-width: 40rem; margin: 3rem auto; "
                         "padding: 0 1rem; line-height: 1.5; color: #424242; }\n"
                         "h1 { font-size: 1.5rem; }\n"
                         "code { background: #f0f0f0; padding: 0 0.2rem; border-radius: 3px; }\n"
                         "@media (prefers-color-scheme: dark) { body { color: #ffffff; background: #2e2f40; } "
                         "code { background: #333447; } a { color: #ffcc00; } }\n"
                         "</style>\n</head>\n<body>\n<h1>")
        + title + QStringLiteral("</h1>\n") + body + QStringLiteral("</body>\n</html>\n");
}

// Each failure ends in an empty string, so callers have to test the result before opening it.
// mkpath() also creates missing parents and succeeds if the folder is already there.
QString HsInstallGuide::write(const HsBrowser& browser, const QString& extensionFolder, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return QString();
    // Lower-casing comes first, or capitals would be replaced as well. Each run of other
    // characters becomes one hyphen: "Microsoft Edge" gives "hushwell-microsoft-edge.html". The
    // name is stable, so a later page for the same browser replaces the earlier one.
    QString base = browser.name().toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    const QString path = QDir(folder).filePath(QStringLiteral("hushwell-") + base + QStringLiteral(".html"));
    // QSaveFile writes to a temporary file and puts it in place at commit(). After a failed write
    // or an early return, a page from before stays whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page(browser, extensionFolder).toUtf8()) < 0 || !file.commit())
        return QString();
    return path;
}

QString HsInstallGuide::extensionFolder()
{
    const QString programs = QCoreApplication::applicationDirPath();
    // cleanPath() resolves the ".." in the text alone: programs in /usr/bin give
    // /usr/share/hushwell/extension. The installed place is tried before the build's.
    const QStringList candidates { QDir::cleanPath(programs + QStringLiteral("/../share/hushwell/extension")),
        QDir::cleanPath(programs + QStringLiteral("/../extension")) };
    for (const QString& candidate : candidates) {
        // The Chromium manifest stands for the whole folder; the Firefox package is not looked
        // for.
        if (QFileInfo::exists(candidate + QStringLiteral("/chromium/manifest.json")))
            return candidate;
    }
    // With neither found, the installed location is returned anyway, so the result is never empty
    // but may not exist.
    return candidates.first();
}

QString HsInstallGuide::pageFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/extension-pages");
}
