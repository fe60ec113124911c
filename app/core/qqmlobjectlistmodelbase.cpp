/*
 * Hands the parent to QAbstractListModel, so a parented model is deleted with it.
 */
#include "qqmlobjectlistmodelbase.h"

QQmlObjectListModelBase::QQmlObjectListModelBase(QObject* parent)
    : QAbstractListModel(parent)
{ }
