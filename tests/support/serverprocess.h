// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// The real hushwell-server binary, run in a throw-away home: XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR, HOME and TMPDIR all point into a temporary folder, which survives restarts of the process
// so that persistence can be observed.
class ServerProcess : public QObject {
    Q_OBJECT

public:
    explicit ServerProcess(QObject* parent = nullptr);
    // Shares another instance's folders (a second server for the same user).
    explicit ServerProcess(const ServerProcess& sameHome, QObject* parent = nullptr);
    ~ServerProcess() override;

    // Starts the binary and waits until it logs that it listens; false when it exited first.
    bool start(int timeoutMs = 10000);
    // Starts and waits for the process to end; returns its exit code (-1 on a crash or time-out).
    int runToExit(int timeoutMs = 10000);
    // SIGTERM, then SIGKILL when it does not stop.
    void stop();
    // Sends `signal` and waits for the process to end; its exit code, -1 when a signal ended it.
    int stopWith(int signal, int timeoutMs = 10000);
    // Runs the binary through `launcher` (a program and its arguments, such as setpriv).
    void setLauncher(const QStringList& launcher) { m_launcher = launcher; }
    // Runs another copy of the binary than the build's.
    void setProgram(const QString& program) { m_program = program; }
    bool isRunning() const;
    // A memory figure of the running process in kB ("VmRSS" now, "VmHWM" its peak), from its
    // /proc status; -1 when it cannot be read.
    qint64 memoryKb(const char* field) const;
    bool waitForOutput(const QString& text, int timeoutMs = 5000);

    QString output() const { return m_output; }
    QProcess& process() { return m_process; }
    QProcessEnvironment& environment() { return m_env; }

    QString root() const { return m_root; }
    QString dataFolder() const; // ends with "/"
    QString rulesFile() const;
    QString tempFolder() const;
    QString runtimeFolder() const;
    // The single-instance lock, in the runtime folder.
    QString lockFile() const;
    QByteArray readRulesFile() const;
    bool writeRulesFile(const QByteArray& content) const;

    // The environment of a user whose home, data, config, runtime and temporary folders lie under `root`
    // (created when missing).
    static QProcessEnvironment homeEnvironment(const QString& root);
    static QString binary();
    static QString url() { return QStringLiteral("ws://localhost:40000"); }

private:
    void launch();
    void collect();

    QTemporaryDir* m_dir = nullptr; // owned only by the first instance of a home
    QString m_root;
    QProcessEnvironment m_env;
    QProcess m_process;
    QString m_output;
    QStringList m_launcher;
    QString m_program = binary();
};
