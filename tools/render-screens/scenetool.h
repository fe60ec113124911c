// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QQmlApplicationEngine;

// What the scene list reaches as "sceneTool": objects of the loaded scenes by object name.
class SceneTool : public QObject {
    Q_OBJECT

public:
    explicit SceneTool(QQmlApplicationEngine* engine, QObject* parent = nullptr);

    // The first object of that name below any root object of the engine, or null.
    Q_INVOKABLE QObject* find(const QString& objectName) const;
    // Stops every animation below `item`, so that a fade of one scene does not reach into the
    // next.
    Q_INVOKABLE void stopAnimations(QObject* item) const;

private:
    QQmlApplicationEngine* m_engine;
};
