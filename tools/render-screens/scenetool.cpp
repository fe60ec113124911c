// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scenetool.h"

#include <QQmlApplicationEngine>
#include <QQmlEngine>

SceneTool::SceneTool(QQmlApplicationEngine* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{ }

QObject* SceneTool::find(const QString& objectName) const
{
    // Roots are searched in load order, so with equal names the one loaded first wins.
    for (QObject* root : m_engine->rootObjects()) {
        if (root->objectName() == objectName)
            return root;
        // Searches the whole tree of QObject children, not just the direct ones.
        if (QObject* found = root->findChild<QObject*>(objectName)) {
            // Handed to JavaScript, which must not take it over.
            QQmlEngine::setObjectOwnership(found, QQmlEngine::CppOwnership);
            return found;
        }
    }
    return nullptr;
}

void SceneTool::stopAnimations(QObject* item) const
{
    // Accepts the null that find() returns for an unknown name.
    if (!item)
        return;
    for (QObject* child : item->findChildren<QObject*>()) {
        // Matched by class name, since the type is private to Qt Quick.
        if (child->inherits("QQuickAbstractAnimation"))
            child->setProperty("running", false);
    }
}
