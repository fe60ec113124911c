// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsguard.h"
#include "hsguardblocks.h"
#include "hsguardprotocol.h"
#include "hshostsfile.h"
#include "hssignalwatcher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <csignal>

// The options exist for the tests and for root trying the guard by hand: they only say which
// files the process writes, and the process can write no more than whoever started it may. The
// service manager starts it without any.
int main(int argc, char* argv[])
{
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hushwell-guard"));

    HsGuard::Paths paths;
    paths.socket = HsGuardProtocol::defaultSocketPath();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Keeps the sites of every running Hushwell block in the hosts file until the block ends."));
    parser.addHelpOption();
    const QCommandLineOption socket(
        QStringLiteral("socket"), QStringLiteral("Listen on <path>."), QStringLiteral("path"), paths.socket);
    const QCommandLineOption hostsFile(
        QStringLiteral("hosts-file"), QStringLiteral("Write <file>."), QStringLiteral("file"), paths.hostsFile);
    const QCommandLineOption stateFile(QStringLiteral("state-file"), QStringLiteral("Keep the blocks in <file>."),
        QStringLiteral("file"), paths.stateFile);
    const QCommandLineOption earlyEndDelay(QStringLiteral("early-end-delay"),
        QStringLiteral("Let an early end wait <seconds> (tests only; 180 otherwise)."), QStringLiteral("seconds"));
    const QCommandLineOption uninstall(QStringLiteral("uninstall"),
        QStringLiteral("Take the section out of the hosts file, forget every block and exit."));
    parser.addOptions({ socket, hostsFile, stateFile, earlyEndDelay, uninstall });
    parser.process(app);
    paths.socket = parser.value(socket);
    paths.hostsFile = parser.value(hostsFile);
    paths.stateFile = parser.value(stateFile);

    if (parser.isSet(uninstall)) {
        HsHostsFile hosts(paths.hostsFile);
        const HsHostsFile::Result result = hosts.apply({});
        if (QFile::exists(paths.stateFile) && !QFile::remove(paths.stateFile))
            qDebug().noquote() << QStringLiteral("Could not remove %1").arg(paths.stateFile);
        return result == HsHostsFile::Result::Failed ? 1 : 0;
    }

    HsGuard guard(paths);
    if (parser.isSet(earlyEndDelay)) {
        bool number = false;
        const qint64 delay = parser.value(earlyEndDelay).toLongLong(&number);
        if (!number || delay < 0) {
            qDebug() << "--early-end-delay takes a number of seconds";
            return 2;
        }
        guard.blocks()->setEarlyEndDelay(delay);
    }
    // The section stays in the hosts file while the guard is stopped: the blocks hold until it is
    // back.
    HsSignalWatcher stopSignals;
    QObject::connect(&stopSignals, &HsSignalWatcher::stopRequested, &app, [](int signal) {
        qDebug().noquote() << QStringLiteral("Stopping on %1").arg(HsSignalWatcher::signalName(signal));
        QCoreApplication::quit();
    });
    if (!guard.start())
        return 1;
    return app.exec();
}
