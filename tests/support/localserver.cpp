// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "localserver.h"

#include "eventwait.h"
#include "hsserver.h"
#include "rulesfile.h"

namespace {
// Runs an HsServer inside the test process while a message handler collects the log for
// waitForOutput to search. The handler is a static function without an object, so this pointer
// leads it to the instance being recorded; start() sets it, and stop() clears it when it puts the
// former handler back. The data folder belongs to the object, so files left by one run are still
// there after a restart.
LocalServer* recording = nullptr;
} // namespace

LocalServer::LocalServer(QObject* parent)
    : QObject(parent)
{ }

LocalServer::~LocalServer()
{
    stop();
}

void LocalServer::record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!recording)
        return;
    recording->m_output += message + QLatin1Char('\n');
    if (recording->m_previousHandler)
        recording->m_previousHandler(type, context, message);
}

bool LocalServer::start()
{
    stop();
    m_output.clear();
    recording = this;
    m_previousHandler = qInstallMessageHandler(record);
    // The port is picked for IPv4; on the rare machine where the same port is taken on the IPv6
    // loopback, another one is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_server = std::make_unique<HsServer>(nullptr, 0, dataFolder());
        if (m_server->start())
            return true;
        m_server.reset();
    }
    // The recording stays on after a failure, until stop() or the next start().
    return false;
}

void LocalServer::stop()
{
    // The server is destroyed while the handler is still in place, so what it logs on its way down
    // still lands in m_output.
    m_server.reset();
    if (recording == this) {
        qInstallMessageHandler(m_previousHandler);
        recording = nullptr;
    }
}

quint16 LocalServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString LocalServer::url() const
{
    return QStringLiteral("ws://localhost:%1").arg(port());
}

bool LocalServer::waitForOutput(const QString& text, int timeoutMs) const
{
    return waitUntil([this, &text] { return m_output.contains(text); }, timeoutMs);
}

QString LocalServer::dataFolder() const
{
    return m_dir.path() + QStringLiteral("/Corvantis/Hushwell/");
}

QString LocalServer::rulesFile() const
{
    return RulesFile::path(dataFolder());
}

QByteArray LocalServer::readRulesFile() const
{
    return RulesFile::read(dataFolder());
}

bool LocalServer::writeRulesFile(const QByteArray& content) const
{
    return RulesFile::write(dataFolder(), content);
}
