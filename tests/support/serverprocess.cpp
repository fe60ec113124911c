// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverprocess.h"

#include "eventwait.h"
#include "rulesfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <csignal>

// Runs the server as a child process in a folder tree of its own and gathers its output for the
// tests to search. The constructors settle the root and the environment; launch() empties the log
// and applies environment, launcher and program, so changes to these count from the next start.
// Output reaches m_output through collect(), called on readyRead and by the methods that wait.
// runToExit() and stopWith() end an overdue process through stop().
QProcessEnvironment ServerProcess::homeEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* folder : { "home", "data", "config", "tmp" })
        QDir(root).mkpath(QLatin1String(folder));
    // The runtime folder must be the user's alone, or Qt will not use it.
    QDir(root).mkdir(QStringLiteral("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

ServerProcess::ServerProcess(QObject* parent)
    : QObject(parent)
    , m_dir(new QTemporaryDir)
    , m_root(m_dir->path())
    , m_env(homeEnvironment(m_root))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_process, &QProcess::readyRead, this, &ServerProcess::collect);
}

// Leaves m_dir null, so the folders go when the first instance does, and that one must outlive
// this. The environment is a copy: later changes to either instance's do not reach the other.
// Launcher and program are not taken over.
ServerProcess::ServerProcess(const ServerProcess& sameHome, QObject* parent)
    : QObject(parent)
    , m_root(sameHome.m_root)
    , m_env(sameHome.m_env)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_process, &QProcess::readyRead, this, &ServerProcess::collect);
}

ServerProcess::~ServerProcess()
{
    // The process has to end before its folders are removed, since it may still be writing there.
    stop();
    delete m_dir;
}

QString ServerProcess::binary()
{
    return QStringLiteral(HUSHWELL_SERVER_BIN);
}

void ServerProcess::launch()
{
    m_output.clear();
    m_process.setProcessEnvironment(m_env);
    // With the launcher { "a", "b" } this runs a with the arguments b and the program's path.
    if (m_launcher.isEmpty())
        m_process.start(m_program, {});
    else
        m_process.start(m_launcher.first(), m_launcher.mid(1) << m_program);
}

bool ServerProcess::start(int timeoutMs)
{
    launch();
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    // The time is counted afresh after the process has started, so a call can last about twice
    // timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    // The text is looked for before the state, so a server that logged it and ended at once still
    // counts as started. On a time-out the process is left running.
    while (!m_output.contains(QLatin1String("Server is up!"))) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // Short waits let the loop notice an exit or the deadline while the server is silent.
        m_process.waitForReadyRead(50);
        collect();
    }
    return true;
}

int ServerProcess::runToExit(int timeoutMs)
{
    launch();
    if (!m_process.waitForFinished(timeoutMs)) {
        stop();
        return -1;
    }
    collect();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Each signal gets three seconds, so a stubborn process can hold the caller for about six.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    collect();
}

int ServerProcess::stopWith(int signal, int timeoutMs)
{
    // Without a process processId() is 0, and kill() with pid 0 would signal the test's own
    // process group.
    if (m_process.state() == QProcess::NotRunning)
        return -1;
    ::kill(pid_t(m_process.processId()), signal);
    // A process that outlasts the time-out gives -1 even if stop() then ends it with a normal exit
    // code.
    if (!m_process.waitForFinished(timeoutMs)) {
        stop();
        return -1;
    }
    collect();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool ServerProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

qint64 ServerProcess::memoryKb(const char* field) const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon keeps a field from matching a longer name that begins with it. A line "VmRSS:
    // 5120 kB" is cut to "5120 kB" and gives 5120.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool ServerProcess::waitForOutput(const QString& text, int timeoutMs)
{
    // The caller's sockets run too while the log is awaited.
    return waitUntil(
        [this, &text] {
            collect();
            return m_output.contains(text);
        },
        timeoutMs);
}

void ServerProcess::collect()
{
    // Nothing to read when the output went to files.
    if (m_process.openMode() & QIODevice::ReadOnly)
        m_output += QString::fromUtf8(m_process.readAll());
}

QString ServerProcess::dataFolder() const
{
    return m_root + QStringLiteral("/data/Corvantis/Hushwell/");
}

QString ServerProcess::rulesFile() const
{
    return RulesFile::path(dataFolder());
}

QString ServerProcess::tempFolder() const
{
    return m_root + QStringLiteral("/tmp");
}

QString ServerProcess::runtimeFolder() const
{
    return m_root + QStringLiteral("/runtime");
}

QString ServerProcess::lockFile() const
{
    return runtimeFolder() + QStringLiteral("/HushwellServer");
}

QByteArray ServerProcess::readRulesFile() const
{
    return RulesFile::read(dataFolder());
}

bool ServerProcess::writeRulesFile(const QByteArray& content) const
{
    return RulesFile::write(dataFolder(), content);
}
