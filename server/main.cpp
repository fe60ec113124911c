// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsconstants.h"
#include "hscrashhandler.h"
#include "hsguardlink.h"
#include "hsguardprotocol.h"
#include "hslogsink.h"
#include "hsprogramfile.h"
#include "hsrulesstore.h"
#include "hsselfupdate.h"
#include "hsserver.h"
#include "hssignalwatcher.h"

#include <QCoreApplication>
#include <QDebug>

#include <csignal>

int main(int argc, char* argv[])
{
    // An upgraded program, started once to see that it runs before this one goes over to it.
    if (HsProgramFile::isProbe())
        return 0;
    // A log reader that went away must not end the server: writes to it fail instead.
    std::signal(SIGPIPE, SIG_IGN);
    HsLogSink::install();

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(HsConstants::organisationName);
    QCoreApplication::setOrganizationDomain(HsConstants::organisationDomain);
    QCoreApplication::setApplicationName(HsConstants::applicationName);
    HsCrashHandler::instance().installCrashHandler(HsConstants::crashDumpFolder());

    HsServer::raiseDescriptorLimit();
    auto* server = new HsServer(&app);
    // A log-out, a service manager or Ctrl+C: the last change is saved before the process ends.
    HsSignalWatcher stopSignals;
    QObject::connect(&stopSignals, &HsSignalWatcher::stopRequested, &app, [server](int signal) {
        qDebug() << QStringLiteral("Stopping on %1").arg(HsSignalWatcher::signalName(signal));
        server->rulesStore()->saveBeforeStop();
        QCoreApplication::quit();
    });
    if (!server->start())
        return 1;
    // Strict mode's system layer, where it is installed.
    HsGuardLink guardLink(server->rulesStore(), HsGuardProtocol::userSocketPath());
    // A package upgrade replaces this program's file: the server goes over to the new one.
    HsSelfUpdate selfUpdate(server);
    return app.exec();
}
