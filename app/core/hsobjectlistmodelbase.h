// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantList>

// The non-template face of HsObjectListModel<T>: a property typed as a pointer to this class
// can be used from QML whatever the item class is.
class HsObjectListModelBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit HsObjectListModelBase(QObject* parent = nullptr);

    Q_INVOKABLE virtual int size() const = 0;
    Q_INVOKABLE virtual int count() const = 0;
    Q_INVOKABLE virtual bool isEmpty() const = 0;
    Q_INVOKABLE virtual bool contains(QObject* item) const = 0;
    Q_INVOKABLE virtual int indexOf(QObject* item) const = 0;
    Q_INVOKABLE virtual int roleForName(const QByteArray& name) const = 0;
    Q_INVOKABLE virtual void clear() = 0;
    Q_INVOKABLE virtual void append(QObject* item) = 0;
    Q_INVOKABLE virtual void prepend(QObject* item) = 0;
    Q_INVOKABLE virtual void insert(int idx, QObject* item) = 0;
    Q_INVOKABLE virtual void move(int idx, int pos) = 0;
    Q_INVOKABLE virtual void remove(QObject* item) = 0;
    Q_INVOKABLE virtual void remove(int idx) = 0;
    Q_INVOKABLE virtual QObject* get(int idx) const = 0;
    Q_INVOKABLE virtual QObject* get(const QString& uid) const = 0;
    Q_INVOKABLE virtual QObject* getFirst() const = 0;
    Q_INVOKABLE virtual QObject* getLast() const = 0;
    Q_INVOKABLE virtual QVariantList toVarArray() const = 0;

protected slots:
    // Reached only through the connections from the items' notify signals.
    virtual void onItemPropertyChanged() = 0;

signals:
    void countChanged();
    void askResetPosition();
};
