// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsobjectlistmodelbase.h"
#include "hsproperty.h"

#include <QDebug>
#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QVariant>

#include <utility>

// Presents QObject items of one class T as list rows with one role per property of T, so that a
// delegate reads and writes `model.<property>` and sees every change the item announces.
//   role 0:   "display" (only with a display property)
//   role 256: "qtObject", the item itself
//   role 257 + i: property i of T's meta-object (inherited ones included)
// Items without a parent become children of the model and are deleted when they leave it.
template <typename T> class HsObjectListModel : public HsObjectListModelBase {
public:
    using const_iterator = typename QList<T*>::const_iterator;

    static constexpr int qtObjectRole = Qt::UserRole;
    static constexpr int firstPropertyRole = Qt::UserRole + 1;

    explicit HsObjectListModel(QObject* parent = nullptr, const QByteArray& displayProperty = QByteArray(),
        const QByteArray& uidProperty = QByteArray())
        : HsObjectListModelBase(parent)
        , m_uidProperty(uidProperty)
        , m_displayProperty(displayProperty)
        , m_itemClass(T::staticMetaObject)
    {
        const QMetaObject* own = metaObject();
        m_changeSlot = own->method(own->indexOfSlot("onItemPropertyChanged()"));
        if (!m_displayProperty.isEmpty())
            m_roleTable.insert(Qt::DisplayRole, QByteArrayLiteral("display"));
        m_roleTable.insert(qtObjectRole, QByteArrayLiteral("qtObject"));
        static const QList<QByteArray> refused { QByteArrayLiteral("id"), QByteArrayLiteral("index"),
            QByteArrayLiteral("class"), QByteArrayLiteral("model"), QByteArrayLiteral("modelData") };
        for (int i = 0; i < m_itemClass.propertyCount(); ++i) {
            const QMetaProperty property = m_itemClass.property(i);
            const QByteArray name(property.name());
            if (refused.contains(name)) {
                const QByteArray className = QByteArrayLiteral("HsObjectListModel<") + m_itemClass.className() + '>';
                qWarning() << "Can't have" << name << "as a role name in" << className.constData();
                continue;
            }
            const int role = firstPropertyRole + i;
            m_roleTable.insert(role, name);
            if (property.hasNotifySignal())
                m_notifyRoleTable.insert(property.notifySignalIndex(), role);
        }
    }

    ~HsObjectListModel() override
    {
        // The items that are children go only after this part is gone: their destruction must not
        // reach it any more.
        for (T* item : std::as_const(m_itemList))
            item->disconnect(this);
    }

    // QAbstractListModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_itemList.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        T* item = at(index.row());
        const QByteArray name = roleName(role);
        if (!item || name.isEmpty() || index.parent().isValid())
            return QVariant();
        if (role == qtObjectRole)
            return QVariant::fromValue(static_cast<QObject*>(item));
        return item->property(name.constData());
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        T* item = at(index.row());
        const QByteArray name = roleName(role);
        if (!item || name.isEmpty() || role == qtObjectRole || index.parent().isValid())
            return false;
        return item->setProperty(name.constData(), value);
    }

    QHash<int, QByteArray> roleNames() const override { return m_roleTable; }

    // The invokable interface
    int size() const override { return m_cachedCount; }
    int count() const override { return m_cachedCount; }
    bool isEmpty() const override { return m_itemList.isEmpty(); }
    bool contains(QObject* item) const override { return indexOf(item) >= 0; }

    int indexOf(QObject* item) const override
    {
        T* typed = qobject_cast<T*>(item);
        return typed ? int(m_itemList.indexOf(typed)) : -1;
    }

    int roleForName(const QByteArray& name) const override
    {
        for (auto it = m_roleTable.constBegin(); it != m_roleTable.constEnd(); ++it) {
            if (it.value() == name)
                return it.key();
        }
        return -1;
    }

    void clear() override
    {
        if (m_itemList.isEmpty())
            return;
        beginRemoveRows(QModelIndex(), 0, int(m_itemList.size()) - 1);
        const QList<T*> items = std::exchange(m_itemList, QList<T*>());
        for (T* item : items)
            letGo(item);
        endRemoveRows();
        updateCount();
    }

    void append(QObject* item) override { append(qobject_cast<T*>(item)); }
    void prepend(QObject* item) override { prepend(qobject_cast<T*>(item)); }
    void insert(int idx, QObject* item) override { insert(idx, qobject_cast<T*>(item)); }

    void move(int idx, int pos) override
    {
        const int low = qMin(idx, pos);
        const int high = qMax(idx, pos);
        if (low == high || low < 0 || high >= m_itemList.size())
            return;
        beginMoveRows(QModelIndex(), high, high, QModelIndex(), low);
        m_itemList.move(high, low);
        endMoveRows();
    }

    void remove(QObject* item) override { remove(indexOf(item)); }

    void remove(int idx) override
    {
        if (T* item = take(idx))
            letGo(item);
    }

    QObject* get(int idx) const override { return at(idx); }
    QObject* get(const QString& uid) const override { return m_uidTable.value(uid, nullptr); }
    QObject* getFirst() const override { return m_itemList.isEmpty() ? nullptr : m_itemList.first(); }
    QObject* getLast() const override { return m_itemList.isEmpty() ? nullptr : m_itemList.last(); }

    QVariantList toVarArray() const override
    {
        QVariantList list;
        list.reserve(m_itemList.size());
        for (T* item : m_itemList)
            list.append(QVariant::fromValue(item));
        return list;
    }

    // Typed variants for C++ callers
    void append(T* item) { insert(int(m_itemList.size()), item); }
    void prepend(T* item) { insert(0, item); }

    // An index outside 0..count is clamped into it.
    void insert(int idx, T* item)
    {
        if (!item)
            return;
        idx = qBound(0, idx, int(m_itemList.size()));
        beginInsertRows(QModelIndex(), idx, idx);
        m_itemList.insert(idx, item);
        takeIn(item);
        endInsertRows();
        updateCount();
    }

    // Removes row idx without deleting its item and hands it to the caller (the item keeps its
    // parent); null when idx is out of range.
    T* take(int idx)
    {
        if (idx < 0 || idx >= m_itemList.size())
            return nullptr;
        beginRemoveRows(QModelIndex(), idx, idx);
        T* item = m_itemList.takeAt(idx);
        // An item appended twice stays connected while another of its rows remains.
        if (!m_itemList.contains(item))
            disconnectItem(item);
        endRemoveRows();
        updateCount();
        return item;
    }

    T* at(int idx) const { return idx >= 0 && idx < m_itemList.size() ? m_itemList.at(idx) : nullptr; }
    const QList<T*>& toList() const { return m_itemList; }
    const_iterator begin() const { return m_itemList.constBegin(); }
    const_iterator end() const { return m_itemList.constEnd(); }

protected:
    void onItemPropertyChanged() override
    {
        T* item = qobject_cast<T*>(sender());
        const int row = item ? int(m_itemList.indexOf(item)) : -1;
        const int role = m_notifyRoleTable.value(senderSignalIndex(), -1);
        if (row >= 0 && role >= 0) {
            QList<int> roles { role };
            if (!m_displayProperty.isEmpty() && m_roleTable.value(role) == m_displayProperty)
                roles.append(Qt::DisplayRole);
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, roles);
        }
        if (item && !m_uidProperty.isEmpty() && role >= 0 && m_roleTable.value(role) == m_uidProperty)
            rekey(item);
    }

private:
    QByteArray roleName(int role) const
    {
        return role == Qt::DisplayRole ? m_displayProperty : m_roleTable.value(role);
    }

    void takeIn(T* item)
    {
        if (!item->parent())
            item->setParent(this);
        for (auto it = m_notifyRoleTable.constBegin(); it != m_notifyRoleTable.constEnd(); ++it)
            // From T's own meta-object: connect() finds a signal only in the sender's class chain.
            connect(item, T::staticMetaObject.method(it.key()), this, m_changeSlot, Qt::UniqueConnection);
        // An item deleted by its other owner must not stay behind as a dangling row.
        connect(item, &QObject::destroyed, this, &HsObjectListModel::onItemDestroyed, Qt::UniqueConnection);
        if (!m_uidProperty.isEmpty())
            rekey(item);
    }

    void disconnectItem(T* item)
    {
        item->disconnect(this);
        disconnect(item);
        if (!m_uidProperty.isEmpty())
            dropUid(item);
    }

    void letGo(T* item)
    {
        // Still shown in another row: deleting it would leave that row dangling.
        if (m_itemList.contains(item))
            return;
        disconnectItem(item);
        if (item->parent() == this)
            item->deleteLater();
    }

    void rekey(T* item)
    {
        dropUid(item);
        const QString uid = item->property(m_uidProperty.constData()).toString();
        if (!uid.isEmpty())
            m_uidTable.insert(uid, item);
    }

    void dropUid(const QObject* item)
    {
        for (auto it = m_uidTable.begin(); it != m_uidTable.end();) {
            if (it.value() == item)
                it = m_uidTable.erase(it);
            else
                ++it;
        }
    }

    // The item is half destroyed: only its address is used.
    void onItemDestroyed(QObject* object)
    {
        for (int row = int(m_itemList.size()) - 1; row >= 0; --row) {
            if (static_cast<QObject*>(m_itemList.at(row)) != object)
                continue;
            beginRemoveRows(QModelIndex(), row, row);
            m_itemList.removeAt(row);
            endRemoveRows();
        }
        dropUid(object);
        updateCount();
    }

    void updateCount()
    {
        HsProperty::set(this, m_cachedCount, int(m_itemList.size()), &HsObjectListModelBase::countChanged);
    }

    int m_cachedCount = 0;
    QByteArray m_uidProperty;
    QByteArray m_displayProperty;
    QMetaObject m_itemClass;
    QMetaMethod m_changeSlot;
    QHash<int, QByteArray> m_roleTable;
    QHash<int, int> m_notifyRoleTable;
    QList<T*> m_itemList;
    QHash<QString, T*> m_uidTable;
};
