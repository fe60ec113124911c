// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsappmodeclass.h"
#include "hsbrowsercoverage.h"
#include "hsconfig.h"
#include "hsextensionmanager.h"
#include "hsobjectlistmodelbase.h"
#include "hspomodoromanager.h"
#include "hsprogramupdate.h"
#include "hsscheduleeditor.h"
#include "hsserverkeeper.h"
#include "hsserverlink.h"
#include "hssitelistmodel.h"
#include "hssoundcontrol.h"
#include "hsstatistics.h"
#include "hssystemlayer.h"
#include "hsutils.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The types of the QML module CorvantisHushwell, which the scenes import: the services as
// singletons of the same names and the mode enumeration as HsAppMode. The classes are declared
// here rather than in their own headers, so that the core library and the server's common code
// stay free of QML. A singleton is the instance the program or harness made, never one of the
// engine's own: the process-wide ones for every engine, those of HsServices for the engines it
// was published to (HsServices::publish).

namespace HsAppModeForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(HsAppModeClass)
QML_NAMED_ELEMENT(HsAppMode)
QML_UNCREATABLE("Enums are uncreatable")
} // namespace HsAppModeForeign

struct HsUtilsForeign {
    Q_GADGET
    QML_FOREIGN(HsUtils)
    QML_NAMED_ELEMENT(HsUtils)
    QML_SINGLETON

public:
    static HsUtils* create(QQmlEngine* engine, QJSEngine*);
};

struct HsSoundControlForeign {
    Q_GADGET
    QML_FOREIGN(HsSoundControl)
    QML_NAMED_ELEMENT(HsSoundControl)
    QML_SINGLETON

public:
    static HsSoundControl* create(QQmlEngine* engine, QJSEngine*);
};

struct HsConfigForeign {
    Q_GADGET
    QML_FOREIGN(HsConfig)
    QML_NAMED_ELEMENT(HsConfig)
    QML_SINGLETON

public:
    static HsConfig* create(QQmlEngine* engine, QJSEngine*);
};

struct HsServerLinkForeign {
    Q_GADGET
    QML_FOREIGN(HsServerLink)
    QML_NAMED_ELEMENT(HsServerLink)
    QML_SINGLETON

public:
    static HsServerLink* create(QQmlEngine* engine, QJSEngine*);
};

struct HsScheduleEditorForeign {
    Q_GADGET
    QML_FOREIGN(HsScheduleEditor)
    QML_NAMED_ELEMENT(HsScheduleEditor)
    QML_SINGLETON

public:
    static HsScheduleEditor* create(QQmlEngine* engine, QJSEngine*);
};

struct HsPomodoroManagerForeign {
    Q_GADGET
    QML_FOREIGN(HsPomodoroManager)
    QML_NAMED_ELEMENT(HsPomodoroManager)
    QML_SINGLETON

public:
    static HsPomodoroManager* create(QQmlEngine* engine, QJSEngine*);
};

struct HsExtensionManagerForeign {
    Q_GADGET
    QML_FOREIGN(HsExtensionManager)
    QML_NAMED_ELEMENT(HsExtensionManager)
    QML_SINGLETON

public:
    static HsExtensionManager* create(QQmlEngine* engine, QJSEngine*);
};

struct HsServerKeeperForeign {
    Q_GADGET
    QML_FOREIGN(HsServerKeeper)
    QML_NAMED_ELEMENT(HsServerKeeper)
    QML_SINGLETON

public:
    static HsServerKeeper* create(QQmlEngine* engine, QJSEngine*);
};

struct HsProgramUpdateForeign {
    Q_GADGET
    QML_FOREIGN(HsProgramUpdate)
    QML_NAMED_ELEMENT(HsProgramUpdate)
    QML_SINGLETON

public:
    static HsProgramUpdate* create(QQmlEngine* engine, QJSEngine*);
};

struct HsStatisticsForeign {
    Q_GADGET
    QML_FOREIGN(HsStatistics)
    QML_NAMED_ELEMENT(HsStatistics)
    QML_SINGLETON

public:
    static HsStatistics* create(QQmlEngine* engine, QJSEngine*);
};

struct HsSiteListModelForeign {
    Q_GADGET
    QML_FOREIGN(HsSiteListModel)
    QML_NAMED_ELEMENT(HsSiteListModel)
    QML_SINGLETON

public:
    static HsSiteListModel* create(QQmlEngine* engine, QJSEngine*);
};

// Reached through the services' properties only.

struct HsObjectListModelBaseForeign {
    Q_GADGET
    QML_FOREIGN(HsObjectListModelBase)
    QML_ANONYMOUS
};

struct HsBrowserCoverageForeign {
    Q_GADGET
    QML_FOREIGN(HsBrowserCoverage)
    QML_ANONYMOUS
};

struct HsSystemLayerForeign {
    Q_GADGET
    QML_FOREIGN(HsSystemLayer)
    QML_ANONYMOUS
};
