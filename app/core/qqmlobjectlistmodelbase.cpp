// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qqmlobjectlistmodelbase.h"

// Forwards the parent to QAbstractListModel, so a given parent deletes the model.
QQmlObjectListModelBase::QQmlObjectListModelBase(QObject* parent)
    : QAbstractListModel(parent)
{ }
