// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLockFile>
#include <QObject>
#include <QUrl>

class HsServices;
class QQmlApplicationEngine;

// The GUI's start-up: names the application, makes sure the server is registered for autostart,
// keeps a second GUI from running, makes the services (HsServices) with this server program to
// keep running, and hands the services to the scenes.
class HsStartup : public QObject {
    Q_OBJECT

public:
    // Ends the process with status 1 when another GUI holds the lock.
    explicit HsStartup(QObject* parent);
    // The same, with the server link talking to `serverUrl`: tests give it a stand-in server.
    HsStartup(QObject* parent, const QUrl& serverUrl);
    ~HsStartup() override;

    void initEngine(QQmlApplicationEngine* engine);

    HsServices* services() const { return m_services; }

    // The server program next to this one.
    static QString serverExecutablePath();
    static QString serverAutostartName();

private:
    void registerServer();
    void followGuiAutostart();
    void takeInstanceLock();

    QLockFile m_lock;
    HsServices* m_services = nullptr;
};
