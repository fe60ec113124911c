// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animationclock.h"
#include "hsconfig.h"
#include "hsservices.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// The controls reach the process-wide services as the singletons of CorvantisHushwell. The clock
// of the controls' animations and timers ("animationClock") lets a test skip what a held button
// waits.
class ControlsSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { m_animationClock = new AnimationClock(this); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("animationClock"), m_animationClock);
        // The controls reach HsUtils and HsConfig, process-wide, as singletons of the module.
        HsServices::registerTypes();
        // As at start-up: a language switch re-evaluates the translated texts.
        connect(HsConfig::instance(), &HsConfig::translated, engine, &QQmlEngine::retranslate);
    }

private:
    AnimationClock* m_animationClock = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_controls, ControlsSetup)

#include "tst_controls.moc"
