// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class HsSceneClock;
class HsSceneHistory;
class HsSceneSystem;
class HsServices;
class QQmlEngine;
class StandInServer;

// The GUI's services as start-up makes and wires them (HsServices), but linked to a stand-in
// server on a free port, reading a clock that stands still and looking for browsers and strict
// mode on a stand-in system (HsSceneSystem); the server keeper starts no server, so its state is
// the scenes' to set. For tests and the render tool.
class HsSceneServices : public QObject {
    Q_OBJECT

public:
    explicit HsSceneServices(QObject* parent = nullptr);
    ~HsSceneServices() override;

    // What start-up gives the scenes, and "sceneServer", "sceneClock", "sceneSystem" and
    // "sceneHistory".
    void publish(QQmlEngine* engine);

    StandInServer* server() const { return m_server; }
    HsSceneClock* clock() const { return m_clock; }
    HsSceneSystem* system() const { return m_system; }
    HsServices* services() const { return m_services; }

    // Runs the event loop until the server link is up, at most `timeoutMs`.
    bool waitUntilConnected(int timeoutMs = 5000) const;

private:
    HsSceneClock* m_clock = nullptr;
    HsSceneHistory* m_history = nullptr;
    StandInServer* m_server = nullptr;
    HsSceneSystem* m_system = nullptr;
    HsServices* m_services = nullptr;
};
