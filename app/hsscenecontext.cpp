/*
 * Connects the GUI's services to a QML engine. The first call in the process registers the mode
 * enumeration, and later calls skip that step. Every call then sets the context properties on the
 * engine it is given and ties that engine to the language switch.
 */
#include "hsscenecontext.h"

#include "hsappmodeclass.h"
#include "hsclientmanager.h"
#include "hsconfig.h"
#include "hsextensionmanager.h"
#include "hspomodoromanager.h"
#include "hsserverkeeper.h"
#include "hssoundcontrol.h"
#include "hsutils.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace HsSceneContext {

void publish(QQmlEngine* engine, HsClientManager* clientManager, HsPomodoroManager* pomodoroManager,
    HsExtensionManager* extensionManager, HsServerKeeper* serverKeeper)
{
    // A type is registered for the process, and harnesses make many engines.
    static const bool registered = [] {
        qRegisterMetaType<HsAppModeClass::Enum>("HsAppModeClass::Enum");
        // The enumeration's meta-object gives QML the named values after importing this module,
        // and the text is the error for trying to create an instance.
        qmlRegisterUncreatableMetaObject(HsAppModeClass::staticMetaObject, "CorvantisHushwell", 1, 0, "HsAppMode",
            QStringLiteral("Enums are uncreatable"));
        return true;
    }();
    Q_UNUSED(registered)

    QQmlContext* context = engine->rootContext();
    // The context does not take ownership of these objects, so the caller keeps the services alive
    // while scenes use them.
    context->setContextProperty(QStringLiteral("utils"), HsUtils::instance());
    context->setContextProperty(QStringLiteral("config"), HsConfig::instance());
    context->setContextProperty(QStringLiteral("soundControl"), HsSoundControl::instance());
    context->setContextProperty(QStringLiteral("clientManager"), clientManager);
    context->setContextProperty(QStringLiteral("pomodoroManager"), pomodoroManager);
    context->setContextProperty(QStringLiteral("extensionManager"), extensionManager);
    context->setContextProperty(QStringLiteral("serverKeeper"), serverKeeper);
    // The unique connection keeps a second publish on the same engine from retranslating twice per
    // switch. It works because the slot is a member function; a lambda could not be compared.
    QObject::connect(
        HsConfig::instance(), &HsConfig::translated, engine, &QQmlEngine::retranslate, Qt::UniqueConnection);
}

} // namespace HsSceneContext
