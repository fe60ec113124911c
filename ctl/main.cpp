// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// hushwellctl: Hushwell from a shell. The commands are in HsCtl; this only sets up the process.
#include "hsctl.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hushwellctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HS_VERSION));

    // The user's language as the shell gives it; English otherwise, as in the GUI.
    const QString language = QLocale::system().uiLanguages().value(0);
    QTranslator translator;
    if (translator.load(
            QStringLiteral(":/i18n/hushwellctl_%1.qm")
                .arg(language.startsWith(QLatin1String("ru")) ? QStringLiteral("ru_RU") : QStringLiteral("en_US"))))
        QCoreApplication::installTranslator(&translator);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    for (QTextStream* stream : { &out, &err, &in })
        stream->setEncoding(QStringConverter::Utf8);

    HsCtl ctl(out, err, in, isatty(STDIN_FILENO) && isatty(STDERR_FILENO));
    return ctl.run(app.arguments().mid(1));
}
