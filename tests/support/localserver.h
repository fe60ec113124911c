// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class HsServer;

// hushwell-server's own logic in this process, listening on a free port with its rules in a
// throw-away folder, and its log recorded: for tests that need the real server but neither its
// process nor the fixed port. One runs at a time.
class LocalServer : public QObject {
    Q_OBJECT

public:
    explicit LocalServer(QObject* parent = nullptr);
    ~LocalServer() override;

    // Starts the server on a free port; false, with the reason in output(), when it did not come up.
    bool start();
    // Ends it as the process's end would: its connections close and pending changes are saved.
    void stop();
    bool isRunning() const { return m_server != nullptr; }
    HsServer* server() const { return m_server.get(); }

    quint16 port() const;
    // "ws://localhost:<port>", as the GUI names the server.
    QString url() const;

    // What the server logged since it was started, one line each (with whatever else this
    // process logged meanwhile, which also goes on to the test's log as before).
    QString output() const { return m_output; }
    bool waitForOutput(const QString& text, int timeoutMs = 5000) const;

    QString dataFolder() const; // ends with "/"
    QString rulesFile() const;
    QByteArray readRulesFile() const;
    bool writeRulesFile(const QByteArray& content) const;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QTemporaryDir m_dir;
    std::unique_ptr<HsServer> m_server;
    QString m_output;
    QtMessageHandler m_previousHandler = nullptr;
};
