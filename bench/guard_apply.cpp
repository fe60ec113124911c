// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Time from a block command until the last listed name resolves to 0.0.0.0, for 10, 1 000 and
// 10 000 sites: the server's rules store, its link to hushwell-guard and the guard's service, all
// in this process, and the name looked up the way every program looks it up (getaddrinfo). The
// baseline, measured in the same run: the same hosts file written directly, then the same look-up.
// As root it runs in a private mount namespace of its own with a temporary file bound over
// /etc/hosts (never this machine's); otherwise it times until the name is in the file, and says so.
//   build/bench/guard_apply

#include "benchfigures.h"
#include "hsguard.h"
#include "hsguardblocks.h"
#include "hsguardlink.h"
#include "hshostssection.h"
#include "hsrulesstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netdb.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int runs = 5;
bool resolving = false;

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether `name` is blocked now, as a program sees it (or, without the bound file, as the file says).
bool blocked(const QString& hostsFile, const QString& name)
{
    if (!resolving)
        return read(hostsFile).contains("\n0.0.0.0 " + name.toLatin1() + '\n');
    addrinfo hints {};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.toLatin1().constData(), nullptr, &hints, &found) != 0)
        return false;
    const bool zero = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr == htonl(INADDR_ANY);
    freeaddrinfo(found);
    return zero;
}

template <typename Done> void spin(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// A private mount namespace with `file` bound over /etc/hosts; false where that cannot be had.
bool bindHostsFile(const QString& file)
{
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0)
        return false;
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount(QFile::encodeName(file).constData(), "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QByteArray adminPart = read(QStringLiteral("/etc/hosts"));
    HsGuard::Paths paths;
    paths.socket = folder.filePath(QStringLiteral("guard.sock"));
    paths.hostsFile = folder.filePath(QStringLiteral("hosts"));
    paths.stateFile = folder.filePath(QStringLiteral("guard.json"));
    QFile hosts(paths.hostsFile);
    if (!hosts.open(QIODevice::WriteOnly) || hosts.write(adminPart) != adminPart.size())
        return 1;
    hosts.close();
    resolving = bindHostsFile(paths.hostsFile);
    if (resolving)
        paths.hostsFile = QStringLiteral("/etc/hosts");
    std::printf("%s\n",
        resolving
            ? "Block command until getaddrinfo gives 0.0.0.0 for the last listed site, ms, min / median / max of 5"
            : "Not root: block command until the hosts file names the last listed site, ms, min / median / max "
              "of 5");

    HsGuard guard(paths);
    if (!guard.start())
        return 1;
    HsRulesStore rules(folder.filePath(QStringLiteral("rules/")), nullptr);
    rules.load();
    HsGuardLink link(&rules, paths.socket);
    spin([&] { return link.isConnected(); });

    printBenchHeader("sites", "guard", "hosts file written directly");
    for (const int count : { 10, 1000, 10000 }) {
        QJsonArray sites;
        QStringList names;
        for (int i = 0; i < count; ++i) {
            sites.append(QStringLiteral("site%1.bench.example").arg(i));
            names << QStringLiteral("site%1.bench.example").arg(i);
        }
        const QString last = names.last();
        const QString list
            = QString::fromUtf8(QJsonDocument(QJsonObject { { QStringLiteral("sites"), sites } }).toJson());
        std::vector<double> baseline;
        std::vector<double> guarded;
        for (int run = 0; run < runs; ++run) {
            // Baseline: the finished file written in place, then looked up.
            QElapsedTimer timer;
            timer.start();
            QFile direct(paths.hostsFile);
            if (!direct.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 1;
            direct.write(HsHostsSection::compose(adminPart, HsHostsSection::names(names)));
            direct.close();
            spin([&] { return blocked(paths.hostsFile, last); });
            baseline.push_back(timer.nsecsElapsed() / 1e6);
            direct.open(QIODevice::WriteOnly | QIODevice::Truncate);
            direct.write(adminPart);
            direct.close();

            // The block command, through the server's store and link to the guard.
            rules.setBlockList(list);
            timer.start();
            rules.setUnblockTime(QDateTime::currentSecsSinceEpoch() + 3600);
            spin([&] { return blocked(paths.hostsFile, last); });
            guarded.push_back(timer.nsecsElapsed() / 1e6);
            // Not timed: the block ends for the next round, without the early end's wait.
            guard.blocks()->setEarlyEndDelay(0);
            rules.setUnblockTime(0);
            spin([&] { return !blocked(paths.hostsFile, last) && !read(paths.hostsFile).contains("hushwell-guard"); });
            guard.blocks()->setEarlyEndDelay(180);
        }
        printBenchRow(
            QByteArray::number(count).constData(), BenchSpread::of(guarded), BenchSpread::of(baseline), "%.1f");
    }
    return 0;
}
