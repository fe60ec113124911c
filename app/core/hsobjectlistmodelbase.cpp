// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsobjectlistmodelbase.h"

HsObjectListModelBase::HsObjectListModelBase(QObject* parent)
    : QAbstractListModel(parent)
{ }
