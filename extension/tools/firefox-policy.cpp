// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Adds our extension's entry to Firefox's policies file, or takes it out again:
//   hushwell-firefox-policy add|remove <policies.json> [--seed <policies.json Firefox reads otherwise>]
//                          [--keep <file for the administrator's own entry for our extension>]
// Run by the strict package's maintainer scripts and by `cmake --install --component strict`.
#include "hsfirefoxpolicy.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const auto option = [&args](const QString& name) {
        const qsizetype at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size())
            return QString();
        const QString value = args.at(at + 1);
        args.remove(at, 2);
        return value;
    };
    const QString seed = option(QStringLiteral("--seed"));
    const QString kept = option(QStringLiteral("--keep"));
    if (args.size() != 2 || (args.at(0) != QLatin1String("add") && args.at(0) != QLatin1String("remove"))) {
        err << "usage: hushwell-firefox-policy add|remove <policies.json> [--seed <policies.json>] [--keep <file>]\n";
        return 2;
    }
    const QString id = QStringLiteral(HS_FIREFOX_EXTENSION_ID);
    const QString& file = args.at(1);
    const HsFirefoxPolicy::Outcome outcome = args.at(0) == QLatin1String("add")
        ? HsFirefoxPolicy::add(file, id, seed, kept)
        : HsFirefoxPolicy::remove(file, id, seed, kept);
    switch (outcome) {
    case HsFirefoxPolicy::Outcome::Changed:
    case HsFirefoxPolicy::Outcome::Unchanged:
        return 0;
    case HsFirefoxPolicy::Outcome::Unreadable:
        err << "hushwell-firefox-policy: " << file << " is not a policies file Firefox can read; left as it is\n";
        return 3;
    case HsFirefoxPolicy::Outcome::WriteFailed:
        err << "hushwell-firefox-policy: cannot write " << file << "\n";
        return 1;
    }
    return 1;
}
