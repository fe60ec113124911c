// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsbrowsertable.h"
#include "hsserverlink.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class HsConfig;
class HsExtensionManager;
class HsPomodoroManager;
class HsProgramUpdate;
class HsScheduleEditor;
class HsServerKeeper;
class HsStatistics;
class HsSiteListModel;
class QQmlEngine;

// The GUI's services, made and wired to one another in one place, for the program and for
// every harness that loads its scenes: a started pomodoro work period asks the server link for
// a block, the block's end in Pomodoro mode starts the break, a mode change pauses a break, and
// the browser coverage follows the server's word on extensions while a block runs.
class HsServices : public QObject {
    Q_OBJECT

public:
    struct Setup {
        // The server the link talks to.
        QUrl serverUrl = HsServerLink::defaultServerUrl();
        // The server program the keeper starts when none runs; empty: it starts nothing, and a
        // harness sets what the no-server screen shows.
        QString serverPath;
        // The browsers looked for; unset: the platform's.
        std::optional<QList<HsBrowserEntry>> browsers;
        // Whether the program's own file is watched for an upgrade (the program, not a harness).
        bool followProgramFile = false;
    };

    // The settings are read and the language applied (HsConfig) before any other service is made.
    explicit HsServices(const Setup& setup, QObject* parent = nullptr);
    ~HsServices() override;

    HsConfig* config() const { return m_config; }
    HsServerLink* serverLink() const { return m_serverLink; }
    HsScheduleEditor* scheduleEditor() const { return m_scheduleEditor; }
    HsPomodoroManager* pomodoroManager() const { return m_pomodoroManager; }
    HsExtensionManager* extensionManager() const { return m_extensionManager; }
    HsServerKeeper* serverKeeper() const { return m_serverKeeper; }
    HsProgramUpdate* programUpdate() const { return m_programUpdate; }
    HsStatistics* statistics() const { return m_statistics; }
    HsSiteListModel* siteListModel() const { return m_siteListModel; }

    // What the scenes see, through the singletons of the QML module CorvantisHushwell
    // (hsqmltypes.h): for this engine, the instances of these services (the site list page's
    // rows among them), beside the process-wide HsUtils, HsConfig and HsSoundControl (made
    // here); the mode enumeration as HsAppMode; and a retranslation of the engine on every
    // language switch.
    void publish(QQmlEngine* engine) const;
    // The module and the mode's meta type, for a harness that loads controls without services
    // (HsUtils and HsConfig are process-wide).
    static void registerTypes();
    // The services published to the engine, or null.
    static const HsServices* publishedTo(const QQmlEngine* engine);

private:
    void onUnblockTimeChanged(qint64 unblockTime);
    void onPomodoroStarted(int pomodoroDuration);
    void watchCoverage();

    HsConfig* m_config = nullptr;
    HsServerLink* m_serverLink = nullptr;
    HsScheduleEditor* m_scheduleEditor = nullptr;
    HsPomodoroManager* m_pomodoroManager = nullptr;
    HsExtensionManager* m_extensionManager = nullptr;
    HsServerKeeper* m_serverKeeper = nullptr;
    HsProgramUpdate* m_programUpdate = nullptr;
    HsStatistics* m_statistics = nullptr;
    HsSiteListModel* m_siteListModel = nullptr;
};
