#include "hsconfighandler.h"

#include "hsconstants.h"
#include "hsinterval.h"
#include "hsprotocol.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
const QString corruptSuffix = QStringLiteral(".corrupt");
}

HsConfigHandler::HsConfigHandler(QObject* parent)
    : HsConfigHandler(HsConstants::dataFolder, parent)
{ }

HsConfigHandler::HsConfigHandler(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
{ }

HsConfigHandler::~HsConfigHandler()
{
    qDeleteAll(m_intervalList);
}

QString HsConfigHandler::filePath() const
{
    return m_folder + HsConstants::rulesFileName;
}

bool HsConfigHandler::load()
{
    QDir().mkpath(m_folder);
    QFile file(filePath());
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    const QByteArray content = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (!content.isEmpty() && (error.error != QJsonParseError::NoError || !document.isObject()))
        m_unreadableContent = content;
    const QJsonObject state = document.object();

    m_unblockTime = state.value(QLatin1String("unblockTime")).toInteger(0);
    m_blockList = state.value(QLatin1String("blockList")).toObject();
    m_appMode = state.value(QLatin1String("appMode")).toInt(0);
    replaceIntervals(state.value(QLatin1String("intervalList")).toArray());
    return true;
}

void HsConfigHandler::save()
{
    // Bytes that did not parse are set aside first; while that fails the file is left alone.
    if (!m_unreadableContent.isEmpty() && !keepUnreadableCopy())
        return;
    // Written through a temporary file and renamed over the old one, so a crash or power
    // loss mid-save leaves either the old rules or the new ones.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write(toJson().toUtf8());
    file.commit();
}

bool HsConfigHandler::keepUnreadableCopy()
{
    const QString copyPath = filePath() + corruptSuffix;
    QSaveFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly))
        return false;
    copy.write(m_unreadableContent);
    if (!copy.commit())
        return false;
    qDebug() << QStringLiteral("Rules file could not be read; its old content is kept in %1").arg(copyPath);
    m_unreadableContent.clear();
    return true;
}

void HsConfigHandler::setAppMode(int mode)
{
    if (m_appMode == mode)
        return;
    m_appMode = mode;
    save();
}

void HsConfigHandler::setUnblockTime(qint64 time)
{
    if (m_unblockTime == time)
        return;
    m_unblockTime = time;
    save();
    emit unblockTimeChanged(HsProtocol::unblockTimeMessage(m_unblockTime));
}

QString HsConfigHandler::blockListJson() const
{
    return HsProtocol::indented(blockList());
}

void HsConfigHandler::setBlockList(const QString& json)
{
    const QJsonValue blockList = HsProtocol::toObject(json);
    if (m_blockList == blockList)
        return;
    m_blockList = blockList;
    save();
    emit blockListChanged();
}

void HsConfigHandler::setIntervals(const QString& json)
{
    replaceIntervals(HsProtocol::toArray(json));
    save();
}

void HsConfigHandler::replaceIntervals(const QJsonArray& array)
{
    qDeleteAll(m_intervalList);
    m_intervalList.clear();
    for (const QJsonValue& element : array)
        m_intervalList.append(new HsInterval(element, nullptr));
}

QString HsConfigHandler::toJson() const
{
    QJsonArray intervals;
    for (const HsInterval* interval : m_intervalList)
        intervals.append(interval->toJson());
    const QJsonObject state {
        { QLatin1String("unblockTime"), m_unblockTime },
        { QLatin1String("blockList"), m_blockList },
        { QLatin1String("appMode"), m_appMode },
        { QLatin1String("intervalList"), intervals },
    };
    return HsProtocol::indented(state);
}
