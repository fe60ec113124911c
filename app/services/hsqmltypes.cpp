// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsqmltypes.h"

#include "hsservices.h"

#include <QDebug>
#include <QJSEngine>
#include <QQmlEngine>

namespace {

// An engine deletes the singletons it owns along with itself; these belong to the program.
template <typename T> T* kept(T* object)
{
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

// The getter comes in as a member pointer, so one lookup serves every per-engine service; `name`
// is used only in the warning.
template <typename T> T* published(QQmlEngine* engine, T* (HsServices::*service)() const, const char* name)
{
    // Reads the property that HsServices::publish() sets on the engine, so publish() has to run
    // before a scene first uses one of these singletons.
    const HsServices* services = HsServices::publishedTo(engine);
    if (!services) {
        qWarning() << "No services were published to this engine for" << name;
        return nullptr;
    }
    return kept((services->*service)());
}

} // namespace

// Needs no published services, so it also works on an engine for which only registerTypes() was
// called.
HsUtils* HsUtilsForeign::create(QQmlEngine*, QJSEngine*)
{
    return kept(HsUtils::instance());
}

HsSoundControl* HsSoundControlForeign::create(QQmlEngine*, QJSEngine*)
{
    return kept(HsSoundControl::instance());
}

// The same object HsServices holds as its config, so scenes and services share one set of
// settings.
HsConfig* HsConfigForeign::create(QQmlEngine*, QJSEngine*)
{
    return kept(HsConfig::instance());
}

// Two engines given different HsServices each get their own link.
HsServerLink* HsServerLinkForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::serverLink, "HsServerLink");
}

HsScheduleEditor* HsScheduleEditorForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::scheduleEditor, "HsScheduleEditor");
}

HsPomodoroManager* HsPomodoroManagerForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::pomodoroManager, "HsPomodoroManager");
}

HsExtensionManager* HsExtensionManagerForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::extensionManager, "HsExtensionManager");
}

// Exists even with an empty server path, so scenes can still bind to `starting` and `failure`.
HsServerKeeper* HsServerKeeperForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::serverKeeper, "HsServerKeeper");
}

// Without followProgramFile the object is still there, but its restart() does nothing.
HsProgramUpdate* HsProgramUpdateForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::programUpdate, "HsProgramUpdate");
}

HsStatistics* HsStatisticsForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::statistics, "HsStatistics");
}

// Its rows come from a model built on the same link that this engine sees as HsServerLink.
HsSiteListModel* HsSiteListModelForeign::create(QQmlEngine* engine, QJSEngine*)
{
    return published(engine, &HsServices::siteListModel, "HsSiteListModel");
}
