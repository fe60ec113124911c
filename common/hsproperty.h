// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <utility>

// The one rule every notifying property follows: an unchanged value is neither stored nor
// announced; a new one is stored first and then announced with the stored value, so that a
// receiver reading the property sees it too. Setters return whether the value changed.
namespace HsProperty {

// Stores `value` in `member` unless they are equal; true when it did.
template <typename Value, typename NewValue> bool assign(Value& member, NewValue&& value)
{
    if (member == value)
        return false;
    member = std::forward<NewValue>(value);
    return true;
}

// assign(), then the change signal of `object` with the new value:
//   return HsProperty::set(this, m_nightMode, nightMode, &HsConfig::nightModeChanged);
template <typename Sender, typename Value, typename NewValue, typename Object, typename Argument>
bool set(Sender* object, Value& member, NewValue&& value, void (Object::*changed)(Argument))
{
    if (!assign(member, std::forward<NewValue>(value)))
        return false;
    emit(object->*changed)(member);
    return true;
}

// The same for a change signal that carries nothing.
template <typename Sender, typename Value, typename NewValue, typename Object>
bool set(Sender* object, Value& member, NewValue&& value, void (Object::*changed)())
{
    if (!assign(member, std::forward<NewValue>(value)))
        return false;
    emit(object->*changed)();
    return true;
}

} // namespace HsProperty
