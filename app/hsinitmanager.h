#pragma once

#include <QLockFile>
#include <QObject>
#include <QUrl>

class HsClientManager;
class HsExtensionManager;
class HsPomodoroManager;
class HsServerKeeper;
class QQmlApplicationEngine;

// The GUI's start-up: creates the services, names the application, makes sure the server is
// registered for autostart and running (HsServerKeeper), keeps a second GUI from running, and
// hands the services to the scenes.
class HsInitManager : public QObject {
    Q_OBJECT

public:
    // Ends the process with status 1 when another GUI holds the lock.
    explicit HsInitManager(QObject* parent);
    // The same, with the server link talking to `serverUrl`: tests give it a stand-in server.
    HsInitManager(QObject* parent, const QUrl& serverUrl);
    ~HsInitManager() override;

    void initEngine(QQmlApplicationEngine* engine);

    // The server program next to this one.
    static QString serverExecutablePath();
    static QString serverAutostartName();

private:
    void registerServer();
    void followGuiAutostart();
    void takeInstanceLock();
    void onUnblockTimeChanged(qint64 unblockTime);
    void onPomodoroStarted(int pomodoroDuration);
    void watchCoverage();

    QLockFile m_lock;
    HsClientManager* m_clientManager = nullptr;
    HsPomodoroManager* m_pomodoroManager = nullptr;
    HsExtensionManager* m_extensionManager = nullptr;
    HsServerKeeper* m_serverKeeper = nullptr;
};
