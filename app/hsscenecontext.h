#pragma once

class HsClientManager;
class HsExtensionManager;
class HsPomodoroManager;
class HsServerKeeper;
class QQmlEngine;

// What the scenes see of the GUI's services, the same in the program and in every harness that
// loads its scenes.
namespace HsSceneContext {

// Sets the context properties ("utils", "config", "soundControl", "clientManager",
// "pomodoroManager", "extensionManager" and "serverKeeper", which tells the no-server screen what
// is being done about it) on the engine's root context, registers the mode enumeration as
// HsAppMode (once per process), and retranslates the engine on every language switch.
void publish(QQmlEngine* engine, HsClientManager* clientManager, HsPomodoroManager* pomodoroManager,
    HsExtensionManager* extensionManager, HsServerKeeper* serverKeeper);

} // namespace HsSceneContext
