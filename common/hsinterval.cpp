#include "hsinterval.h"

#include "hsproperty.h"

#include <QJsonObject>

HsInterval::HsInterval(QObject* parent)
    : QObject(parent)
{ }

HsInterval::HsInterval(const QJsonValue& value, QObject* parent)
    : QObject(parent)
{
    const QJsonObject object = value.toObject();
    m_start = object.value(QLatin1String("start")).toInt(0);
    m_end = object.value(QLatin1String("end")).toInt(0);
    m_days = object.value(QLatin1String("days")).toString();
}

HsInterval::HsInterval(int start, int end, const QString& days, QObject* parent)
    : QObject(parent)
    , m_start(start)
    , m_end(end)
    , m_days(days)
{ }

bool HsInterval::isWellTyped(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    // toInt() falls back to its default for anything but a whole number in range: two defaults tell.
    const auto wholeOrMissing = [&object](QLatin1String key) {
        const QJsonValue number = object.value(key);
        return number.isUndefined() || number.toInt(0) == number.toInt(1);
    };
    const QJsonValue days = object.value(QLatin1String("days"));
    return wholeOrMissing(QLatin1String("start")) && wholeOrMissing(QLatin1String("end"))
        && (days.isUndefined() || days.isString());
}

HsInterval* HsInterval::clone() const
{
    return new HsInterval(m_start, m_end, m_days);
}

QJsonValue HsInterval::toJson() const
{
    return QJsonObject {
        { QLatin1String("start"), m_start },
        { QLatin1String("end"), m_end },
        { QLatin1String("days"), m_days },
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
