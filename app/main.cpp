// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconstants.h"
#include "hscrashhandler.h"
#include "hsprogramfile.h"
#include "hssignalwatcher.h"
#include "hsstartup.h"
#include "hswindowmemory.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char* argv[])
{
    // An upgraded program, started once to see that it runs before this one goes over to it.
    if (HsProgramFile::isProbe())
        return 0;
    // A widgets application: the single-instance warning is a message box.
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/Icon_Hushwell_48x48.svg")));
    // The menu entry's name: the desktop groups the windows under it and shows its icon.
    QApplication::setDesktopFileName(QStringLiteral(HS_DESKTOP_FILE_NAME));

    // The end of the session or a service manager: quit as from the tray, so that every setting
    // is on disk and the scenes and services are torn down in order.
    // Before the lock is taken, so that a stop signal never finds the default handler.
    HsSignalWatcher stopSignals;
    QObject::connect(&stopSignals, &HsSignalWatcher::stopRequested, &app, &QCoreApplication::quit);

    // A second instance ends inside the constructor.
    auto* startup = new HsStartup(&app);
    HsCrashHandler::instance().installCrashHandler(HsConstants::crashDumpFolder());

    QQmlApplicationEngine engine;
    HsWindowMemory windowMemory(&engine);
    startup->initEngine(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine.rootObjects().isEmpty())
        return -1;
    return app.exec();
}
