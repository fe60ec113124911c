// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsresolvercaches.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

// Runs one external program for each name service found running and reports once when the whole
// round has ended. flush() begins a round or, during one, only notes that another is wanted;
// start() launches the programs and counts them, and finished() counts them down and then either
// begins the noted round or emits flushed(). Nothing blocks: the processes report back through the
// event loop.
QList<HsResolverCaches::Cache> HsResolverCaches::systemCaches()
{
    return {
        { QStringLiteral("/run/systemd/resolve/io.systemd.Resolve"), QStringLiteral("/usr/bin/resolvectl"),
            { QStringLiteral("flush-caches") } },
        { QStringLiteral("/run/nscd/socket"), QStringLiteral("/usr/sbin/nscd"),
            { QStringLiteral("-i"), QStringLiteral("hosts") } },
    };
}

HsResolverCaches::HsResolverCaches(const QList<Cache>& caches, QObject* parent)
    : QObject(parent)
    , m_caches(caches)
{ }

void HsResolverCaches::flush()
{
    if (m_running > 0) {
        // A flag, not a count: three requests during one round lead to a single further round,
        // which begins after the last of them and so covers them all.
        m_again = true;
        return;
    }
    start();
}

void HsResolverCaches::start()
{
    m_again = false;
    for (const Cache& cache : std::as_const(m_caches)) {
        // Tested anew in each round, since a service may start or stop in between.
        if (!QFileInfo::exists(cache.runsWhile) || !QFileInfo(cache.program).isExecutable())
            continue;
        auto* process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // A program that tries to read input gets end of file and does not wait for it.
        process->setStandardInputFile(QProcess::nullDevice());
        connect(process, &QProcess::finished, this, [this, process] { finished(process); });
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            // Other errors, such as a crash, are still followed by QProcess::finished; handling
            // them here too would count the process down twice.
            if (error != QProcess::FailedToStart)
                return;
            qDebug().noquote() << QStringLiteral("Could not start %1").arg(process->program());
            finished(process);
        });
        // A program that hangs is not waited for.
        QTimer::singleShot(timeoutMs, process, [process] { process->kill(); });
        // Counted before start(), because finished() counts down and a failed start may be
        // reported early.
        ++m_running;
        process->start(cache.program, cache.arguments, QIODevice::ReadOnly);
    }
    if (m_running == 0)
        emit flushed();
}

void HsResolverCaches::finished(QProcess* process)
{
    // A failure, including a program killed by the timeout, is only logged; the round still counts
    // it as ended.
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        qDebug().noquote() << QStringLiteral("%1 %2 did not succeed")
                                  .arg(process->program(), process->arguments().join(QLatin1Char(' ')));
    process->deleteLater();
    if (--m_running > 0)
        return;
    if (m_again)
        start();
    else
        emit flushed();
}
