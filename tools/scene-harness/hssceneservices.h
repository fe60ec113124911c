#pragma once

#include <QObject>

class HsClientManager;
class HsExtensionManager;
class HsPomodoroManager;
class HsSceneClock;
class HsServerKeeper;
class QQmlEngine;
class StandInServer;

// The services the scenes reach, as start-up makes them, but linked to a stand-in server on a
// free port and reading a clock that stands still. For tests and the render tool.
class HsSceneServices : public QObject {
    Q_OBJECT

public:
    explicit HsSceneServices(QObject* parent = nullptr);
    ~HsSceneServices() override;

    // The context properties of start-up, the mode enumeration, "sceneServer" and "sceneClock"; a
    // language switch retranslates the engine.
    void publish(QQmlEngine* engine);

    StandInServer* server() const { return m_server; }
    HsSceneClock* clock() const { return m_clock; }
    HsClientManager* clientManager() const { return m_clientManager; }
    HsPomodoroManager* pomodoroManager() const { return m_pomodoroManager; }
    // Starts no server: its state is the scenes' to set.
    HsServerKeeper* serverKeeper() const { return m_serverKeeper; }

    // Waits until the server link is up.
    bool waitUntilConnected(int timeoutMs = 5000) const;

private:
    HsSceneClock* m_clock = nullptr;
    StandInServer* m_server = nullptr;
    HsClientManager* m_clientManager = nullptr;
    HsPomodoroManager* m_pomodoroManager = nullptr;
    HsExtensionManager* m_extensionManager = nullptr;
    HsServerKeeper* m_serverKeeper = nullptr;
};
