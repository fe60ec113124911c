// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowserprogram.h"

#include "hsprotocol.h"

#include <QFileInfo>

namespace HsBrowserProgram {

QString browserKey(const QString& executable)
{
    // A program replaced while it runs (a browser updated by the package manager) is "(deleted)".
    QString path = executable;
    path.remove(QStringLiteral(" (deleted)"));
    const QString name = QFileInfo(path).fileName();
    // Chromium's Snap runs a program named chrome, like Google Chrome's own.
    if (name == QLatin1String("chromium") || name == QLatin1String("chromium-browser")
        || path.contains(QLatin1String("/chromium")))
        return HsProtocol::chromiumWord;
    // Google Chrome's Flatpak keeps it in a folder of its own.
    if (path.contains(QLatin1String("/google/chrome")) || name == QLatin1String("chrome"))
        return HsProtocol::chromeWord;
    if (name == QLatin1String("firefox") || name == QLatin1String("firefox-esr")
        || name == QLatin1String("firefox-bin"))
        return HsProtocol::firefoxWord;
    if (name == QLatin1String("opera"))
        return HsProtocol::operaWord;
    if (name == QLatin1String("yandex_browser") || name == QLatin1String("yandex-browser"))
        return HsProtocol::yandexWord;
    if (name == QLatin1String("vivaldi-bin") || name == QLatin1String("vivaldi"))
        return HsProtocol::vivaldiWord;
    if (name == QLatin1String("msedge"))
        return HsProtocol::edgeWord;
    return QString();
}

} // namespace HsBrowserProgram
