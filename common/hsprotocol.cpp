#include "hsprotocol.h"

#include "hsconstants.h"

#include <QJsonDocument>

QString HsProtocol::blockCommand(qint64 unblockTime)
{
    return HsConstants::blockPrefix + QString::number(unblockTime);
}

QString HsProtocol::switchModeCommand(int mode)
{
    return HsConstants::switchModePrefix + QString::number(mode);
}

QString HsProtocol::blockListCommand(const QJsonObject& blockList)
{
    return HsConstants::blockListPrefix + indented(blockList);
}

QString HsProtocol::intervalsCommand(const QJsonArray& intervals)
{
    return HsConstants::intervalsPrefix + QString::fromUtf8(QJsonDocument(intervals).toJson(QJsonDocument::Compact));
}

QString HsProtocol::extensionCountMessage(int count)
{
    return HsConstants::extensionCountPrefix + QString::number(count);
}

QString HsProtocol::unblockTimeMessage(qint64 unblockTime)
{
    return indented(QJsonObject { { QLatin1String("unblockTime"), unblockTime } });
}

QString HsProtocol::blockStateText(qint64 unblockTime, const QJsonObject& blockList)
{
    return unblockTime > 0 ? indented(blockList) : QString();
}

bool HsProtocol::splitCommand(const QString& message, const QString& prefix, QString* payload)
{
    if (!message.startsWith(prefix))
        return false;
    if (payload)
        *payload = message.mid(prefix.size());
    return true;
}

qint64 HsProtocol::toNumber64(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

int HsProtocol::toNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QJsonObject HsProtocol::toObject(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonArray HsProtocol::toArray(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

QString HsProtocol::indented(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}
