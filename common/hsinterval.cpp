// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsinterval.h"

#include "hsproperty.h"
#include "hsprotocol.h"

#include <QJsonObject>

// Holds one interval's start, end and days as a notifying QObject and converts it to and from a
// JSON object. Reading and writing use the same three keys, so the output of toJson() read back
// gives equal values. The setters announce a change through HsProperty::set, while the
// constructors fill the fields without any signal.
HsInterval::HsInterval(QObject* parent)
    : QObject(parent)
{ }

HsInterval::HsInterval(const QJsonValue& value, QObject* parent)
    : QObject(parent)
{
    // A value that is no object turns into an empty one here, which gives 0, 0 and "", not the
    // 43200 and 86400 of the default constructor.
    const QJsonObject object = value.toObject();
    m_start = object.value(HsProtocol::intervalStartKey).toInt(0);
    m_end = object.value(HsProtocol::intervalEndKey).toInt(0);
    m_days = object.value(HsProtocol::intervalDaysKey).toString();
}

HsInterval::HsInterval(int start, int end, const QString& days, QObject* parent)
    : QObject(parent)
    , m_start(start)
    , m_end(end)
    , m_days(days)
{ }

HsInterval* HsInterval::clone() const
{
    return new HsInterval(m_start, m_end, m_days);
}

QJsonValue HsInterval::toJson() const
{
    return QJsonObject {
        { HsProtocol::intervalStartKey, m_start },
        { HsProtocol::intervalEndKey, m_end },
        { HsProtocol::intervalDaysKey, m_days },
    };
}

bool HsInterval::set_start(int start)
{
    return HsProperty::set(this, m_start, start, &HsInterval::startChanged);
}

bool HsInterval::set_end(int end)
{
    return HsProperty::set(this, m_end, end, &HsInterval::endChanged);
}

bool HsInterval::set_days(const QString& days)
{
    return HsProperty::set(this, m_days, days, &HsInterval::daysChanged);
}
