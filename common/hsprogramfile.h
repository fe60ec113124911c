// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QLockFile;
class QProcess;
class QTimer;

// The running program's own file. A package upgrade renames a new file over it (dpkg writes
// <file>.dpkg-new, then renames): the process still runs the old image, which the new
// rules, ids and fixes never reach until it starts again. This watches the path, and once a new
// program stands there and starts (a probe run of it that ends at once), `replaced` is emitted;
// the owner saves what it must and calls restart(), which executes the new file in this process
// (same pid), handing the single-instance lock over without a moment in which another process
// could take it.
class HsProgramFile : public QObject {
    Q_OBJECT

public:
    static constexpr int pollMs = 2000;
    // A new file that does not start (a library it needs not unpacked yet) is tried again later.
    static constexpr int probeRetryMs = 30000;
    static constexpr int probeTimeoutMs = 10000;
    // Set in the environment of the probe run: main() returns 0 at once, before anything else.
    static constexpr const char* probeVariable = "HUSHWELL_PROGRAM_PROBE";

    explicit HsProgramFile(QObject* parent = nullptr);

    QString path() const { return m_path; }

    // Whether this process runs as a probe and is to end at once (the first thing main() asks).
    static bool isProbe();

    // Executes the program's file again in this process with the same arguments, `environment`
    // added to this process's. `lock`, held by this process, stays held through the exec, for
    // takeLock() in the new image. Returns only when the exec failed (the lock is then still
    // held as before).
    bool restart(QLockFile* lock, const QStringList& environment = {});

    // tryLock(timeoutMs) that also takes over a lock this same process held before restart().
    static bool takeLock(QLockFile& lock, int timeoutMs);
    // Whether descriptor `fd` stays open in the new program (it closes by default).
    static bool setKeptOpen(int fd, bool kept);

signals:
    void replaced();

private:
    void check();
    void onProbeFinished(bool started);

    QString m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QTimer* m_timer = nullptr;
    QProcess* m_probe = nullptr;
};
