#include "hsconfighandler.h"

#include "hsconstants.h"
#include "hsinterval.h"
#include "hsprivatefiles.h"
#include "hsproperty.h"
#include "hsprotocol.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

namespace {
const QString copyInfix = QStringLiteral(".corrupt-");
// The keys, brackets and numbers of the state around the block list and the intervals.
constexpr qint64 stateFrameBytes = 256;

// The size an Indented text takes one level deeper, as it stands inside the state.
qint64 nestedSize(const QByteArray& indented)
{
    return indented.size() + 4 * std::count(indented.cbegin(), indented.cend(), '\n');
}

QByteArray indentedJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray indentedJson(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

// Writes all of `data`, or stops at the first write that fails, whose error the file then holds.
bool writeAll(QSaveFile& file, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 written = file.write(data.constData() + done, data.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// Replaces `path` with `data` whole, or leaves it as it was and says why.
bool replaceFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    file.setPermissions(HsPrivateFiles::fileMode);
    if (!writeAll(file, data)) {
        // A short write must not be renamed over the old file.
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

HsConfigHandler::HsConfigHandler(QObject* parent)
    : HsConfigHandler(HsConstants::dataFolder(), parent)
{ }

HsConfigHandler::HsConfigHandler(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_saveTimer(new QTimer(this))
{
    m_saveTimer->setObjectName(QStringLiteral("saveTimer"));
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(saveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &HsConfigHandler::save);
    const QByteArray noList = indentedJson(QJsonObject());
    setBlockListObject(QJsonObject(), noList, nestedSize(noList));
    m_intervalsFileBytes = nestedSize(indentedJson(QJsonArray()));
}

HsConfigHandler::~HsConfigHandler()
{
    if (m_unsaved)
        save();
    qDeleteAll(m_intervalList);
}

QString HsConfigHandler::filePath() const
{
    return m_folder + HsConstants::rulesFileName;
}

bool HsConfigHandler::load()
{
    HsPrivateFiles::makeFolder(m_folder);
    QFile file(filePath());
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly, HsPrivateFiles::fileMode);
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    const QByteArray content = file.readAll();
    const HsProtocol::StateReading state = HsProtocol::readState(content);
    // Rewriting a file that does not read back whole would lose what it holds.
    if (!content.isEmpty() && (!state.isObject || !state.wellTyped))
        m_unreadableContent = content;

    m_unblockTime = state.unblockTime.value_or(0);
    const QJsonObject blockList = state.blockList.value_or(QJsonObject());
    const QByteArray indented = indentedJson(blockList);
    setBlockListObject(blockList, indented, nestedSize(indented));
    m_appMode = state.appMode.value_or(0);
    QList<HsInterval*> intervals;
    for (const QJsonValue& element : state.intervalList.value_or(QJsonArray()))
        intervals.append(new HsInterval(element, nullptr));
    replaceIntervals(intervals);
    m_stateJson.clear();
    return true;
}

bool HsConfigHandler::save()
{
    m_saveTimer->stop();
    // Bytes that did not read back are set aside first; while that fails the file is left alone.
    if (!m_unreadableContent.isEmpty() && !keepUnreadableCopy())
        return false;
    // Written through a temporary file and renamed over the old one, so a crash, a power loss or
    // a full disk mid-save leaves either the old rules or the new ones.
    QString error;
    if (!replaceFile(filePath(), stateJson(), &error)) {
        qDebug() << QStringLiteral("Could not save the rules to %1: %2").arg(filePath(), error);
        return false;
    }
    m_unsaved = false;
    return true;
}

bool HsConfigHandler::keepUnreadableCopy()
{
    // Named by time, so that a later bad file never replaces an earlier copy.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss.zzz"));
    QString copyPath = filePath() + copyInfix + stamp;
    for (int n = 1; QFile::exists(copyPath); ++n)
        copyPath = filePath() + copyInfix + stamp + QLatin1Char('-') + QString::number(n);
    QString error;
    if (!replaceFile(copyPath, m_unreadableContent, &error)) {
        qDebug() << QStringLiteral("Could not keep the unreadable rules file in %1: %2").arg(copyPath, error);
        return false;
    }
    qDebug() << QStringLiteral("Rules file could not be read; its old content is kept in %1").arg(copyPath);
    m_unreadableContent.clear();
    dropOldCopies();
    return true;
}

void HsConfigHandler::dropOldCopies() const
{
    QDir folder(m_folder);
    QStringList copies
        = folder.entryList({ HsConstants::rulesFileName + copyInfix + QLatin1Char('*') }, QDir::Files, QDir::Name);
    while (copies.size() > keptCopies)
        folder.remove(copies.takeFirst());
}

void HsConfigHandler::markChanged()
{
    m_stateJson.clear();
    m_unsaved = true;
    if (!m_saveTimer->isActive())
        m_saveTimer->start();
}

QByteArray HsConfigHandler::stateJson() const
{
    if (m_stateJson.isEmpty())
        m_stateJson = HsProtocol::fullStateJson({ m_appMode, m_unblockTime, blockList(), m_intervalArray });
    return m_stateJson;
}

QString HsConfigHandler::toJson() const
{
    return QString::fromUtf8(stateJson());
}

bool HsConfigHandler::fits(qint64 blockListBytes, qint64 intervalsBytes) const
{
    const qint64 size = blockListBytes + intervalsBytes + stateFrameBytes;
    if (size <= maxFileBytes)
        return true;
    qDebug()
        << QStringLiteral("Refused a command: the rules would take %1 bytes, more than %2").arg(size).arg(maxFileBytes);
    return false;
}

void HsConfigHandler::setAppMode(int mode)
{
    if (HsProperty::assign(m_appMode, mode))
        markChanged();
}

void HsConfigHandler::setUnblockTime(qint64 time)
{
    if (!HsProperty::assign(m_unblockTime, time))
        return;
    markChanged();
    emit unblockTimeChanged(HsProtocol::unblockTimeMessage(m_unblockTime));
}

void HsConfigHandler::setBlockList(QStringView json)
{
    const QJsonObject blockList = HsProtocol::toObject(json);
    if (m_blockList == QJsonValue(blockList))
        return;
    const QByteArray indented = indentedJson(blockList);
    const qint64 fileBytes = nestedSize(indented);
    if (!fits(fileBytes, m_intervalsFileBytes))
        return;
    setBlockListObject(blockList, indented, fileBytes);
    markChanged();
    emit blockListChanged();
}

void HsConfigHandler::setBlockListObject(const QJsonObject& blockList, const QByteArray& indented, qint64 fileBytes)
{
    m_blockList = blockList;
    m_blockListText = QString::fromUtf8(indented);
    m_blockListFileBytes = fileBytes;
}

void HsConfigHandler::setIntervals(QStringView json)
{
    const QJsonArray array = HsProtocol::toArray(json);
    if (array.size() > maxIntervals) {
        qDebug() << QStringLiteral("Refused a command: %1 intervals, more than %2").arg(array.size()).arg(maxIntervals);
        return;
    }
    QList<HsInterval*> intervals;
    QJsonArray normal;
    for (const QJsonValue& element : array) {
        intervals.append(new HsInterval(element, nullptr));
        normal.append(intervals.last()->toJson());
    }
    if (normal == m_intervalArray || !fits(m_blockListFileBytes, nestedSize(indentedJson(normal)))) {
        qDeleteAll(intervals);
        return;
    }
    replaceIntervals(intervals);
    markChanged();
}

void HsConfigHandler::replaceIntervals(const QList<HsInterval*>& intervals)
{
    qDeleteAll(m_intervalList);
    m_intervalList = intervals;
    m_intervalArray = QJsonArray();
    for (const HsInterval* interval : std::as_const(m_intervalList))
        m_intervalArray.append(interval->toJson());
    m_intervalsFileBytes = nestedSize(indentedJson(m_intervalArray));
}
