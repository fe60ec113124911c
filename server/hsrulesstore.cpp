// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsrulesstore.h"

#include "hsconstants.h"
#include "hsindentedjson.h"
#include "hsinterval.h"
#include "hsjsonmeasure.h"
#include "hsprivatefiles.h"
#include "hsproperty.h"
#include "hsprotocol.h"
#include "hsrulesfile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
const QString copyInfix = QStringLiteral(".corrupt-");
// The keys, brackets and numbers of the state around the block list and the intervals.
constexpr qint64 stateFrameBytes = 256;

// The size an Indented text takes one level deeper, as it stands inside the state.
qint64 nestedSize(qint64 utf8Bytes, qint64 lineBreaks)
{
    return utf8Bytes + 4 * lineBreaks;
}

qint64 nestedSize(const QByteArray& indented)
{
    return nestedSize(indented.size(), std::count(indented.cbegin(), indented.cend(), '\n'));
}

// The level at which the block list stands inside the state, and so in the file.
constexpr int blockListLevel = 1;
} // namespace

HsRulesStore::HsRulesStore(QObject* parent)
    : HsRulesStore(HsConstants::dataFolder(), parent)
{ }

HsRulesStore::HsRulesStore(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_saveTimer(new QTimer(this))
    , m_retryTimer(new QTimer(this))
{
    m_saveTimer->setObjectName(QStringLiteral("saveTimer"));
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(saveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &HsRulesStore::save);
    m_retryTimer->setObjectName(QStringLiteral("retryTimer"));
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &HsRulesStore::save);
    const QByteArray noList = HsProtocol::indentedJson(QJsonObject());
    setBlockListText(QString::fromUtf8(noList), nestedSize(noList));
    replaceIntervals({});
}

HsRulesStore::~HsRulesStore()
{
    if (m_unsaved)
        save();
    qDeleteAll(m_intervalList);
}

QString HsRulesStore::filePath() const
{
    return m_folder + HsConstants::rulesFileName;
}

bool HsRulesStore::load()
{
    HsPrivateFiles::makeFolder(m_folder);
    HsRulesFile::createEmpty(filePath());
    const HsRulesFile::Reading file = HsRulesFile::read(filePath(), maxFileBytes);
    switch (file.outcome) {
    case HsRulesFile::Outcome::Read:
        break;
    case HsRulesFile::Outcome::Missing:
    case HsRulesFile::Outcome::Unreadable:
        return false;
    case HsRulesFile::Outcome::NotRegular:
    case HsRulesFile::Outcome::TooLarge:
    case HsRulesFile::Outcome::Folder:
        // Nothing that could be ours stands there. Started empty, the rules are saved as a file
        // in its place at the first change; a file too large to read, or a folder, which the
        // file could not replace, is moved aside then.
        qDebug() << QStringLiteral("Rules file %1 was not read (%2); starting with empty rules")
                        .arg(filePath(), file.reason);
        m_moveAside = file.outcome != HsRulesFile::Outcome::NotRegular;
        break;
    }

    const QByteArray& content = file.content;
    const HsProtocol::StateReading state = HsProtocol::readState(content);
    QJsonObject blockList = state.blockList.value_or(QJsonObject());
    const HsJsonMeasure::Shape shape = HsJsonMeasure::measure(blockList, blockListLevel, maxBlockListDepth);
    const bool blockListFits = shape.depth <= maxBlockListDepth && shape.indentedBytes <= maxFileBytes;
    if (!blockListFits)
        blockList = QJsonObject();
    // Rewriting a file that does not read back whole would lose what it holds.
    if (!content.isEmpty() && (!state.isObject || !state.wellTyped || !blockListFits))
        m_unreadableContent = content;

    m_unblockTime = state.unblockTime.value_or(0);
    const QByteArray indented = HsProtocol::indentedJson(blockList);
    setBlockListText(QString::fromUtf8(indented), nestedSize(indented));
    m_appMode = state.appMode.value_or(0);
    QList<HsInterval*> intervals;
    for (const QJsonValue& element : state.intervalList.value_or(QJsonArray()))
        intervals.append(new HsInterval(element, nullptr));
    replaceIntervals(intervals);
    return true;
}

bool HsRulesStore::save()
{
    m_saveTimer->stop();
    m_retryTimer->stop();
    // The spare serves a burst of commands, which the save ends.
    m_spareText = QString();
    QString error;
    // What did not read back is set aside first; while that fails the file is left alone.
    if (!keepUnreadable(&error)) {
        saveFailed(error, QStringLiteral("copy"));
        return false;
    }
    // Written through a temporary file and renamed over the old one, so a crash, a power loss or
    // a full disk mid-save leaves either the old rules or the new ones.
    if (!HsRulesFile::replace(filePath(), stateJson(), &error)) {
        saveFailed(QStringLiteral("Could not save the rules to %1: %2").arg(filePath(), error), error);
        return false;
    }
    m_unsaved = false;
    if (m_failedSaves > 0) {
        qDebug() << QStringLiteral("Saved the rules to %1 after %2 failed attempts").arg(filePath()).arg(m_failedSaves);
        m_failedSaves = 0;
        m_retryDelayMs = firstRetryMs;
    }
    return true;
}

void HsRulesStore::saveFailed(const QString& logLine, const QString& cause)
{
    // One line when saving starts to fail (or fails anew for another cause), not one per attempt.
    if (m_failedSaves == 0 || cause != m_lastSaveError)
        qDebug() << logLine;
    m_lastSaveError = cause;
    ++m_failedSaves;
    // Tried again later by itself, less and less often, so a change waits for no further command.
    m_retryTimer->start(m_retryDelayMs);
    m_retryDelayMs = qMin(m_retryDelayMs * 2, lastRetryMs);
}

bool HsRulesStore::saveBeforeStop()
{
    if (!m_unsaved)
        return true;
    return save();
}

bool HsRulesStore::keepUnreadable(QString* logLine)
{
    if (m_moveAside) {
        const QString aside = copyPath();
        if (!QFile::rename(filePath(), aside)) {
            *logLine = QStringLiteral("Could not move the unreadable rules file aside to %1").arg(aside);
            return false;
        }
        qDebug() << QStringLiteral("Rules file could not be read; it is kept as %1").arg(aside);
        m_moveAside = false;
        dropOldCopies();
    }
    if (!m_unreadableContent.isEmpty())
        return keepUnreadableCopy(logLine);
    return true;
}

QString HsRulesStore::copyPath() const
{
    // Named by time, so that a later bad file never replaces an earlier copy.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss.zzz"));
    QString path = filePath() + copyInfix + stamp;
    for (int n = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = filePath() + copyInfix + stamp + QLatin1Char('-') + QString::number(n);
    return path;
}

bool HsRulesStore::keepUnreadableCopy(QString* logLine)
{
    const QString path = copyPath();
    QString error;
    if (!HsRulesFile::replace(path, m_unreadableContent, &error)) {
        *logLine = QStringLiteral("Could not keep the unreadable rules file in %1: %2").arg(path, error);
        return false;
    }
    qDebug() << QStringLiteral("Rules file could not be read; its old content is kept in %1").arg(path);
    m_unreadableContent.clear();
    dropOldCopies();
    return true;
}

void HsRulesStore::dropOldCopies() const
{
    QDir folder(m_folder);
    QStringList copies
        = folder.entryList({ HsConstants::rulesFileName + copyInfix + QLatin1Char('*') }, QDir::Files, QDir::Name);
    while (copies.size() > keptCopies)
        folder.remove(copies.takeFirst());
}

void HsRulesStore::markChanged()
{
    m_unsaved = true;
    if (!m_saveTimer->isActive())
        m_saveTimer->start();
}

QByteArray HsRulesStore::stateJson() const
{
    return HsProtocol::fullStateJson(m_appMode, m_unblockTime, m_blockListText, m_intervalsText);
}

QJsonObject HsRulesStore::blockList() const
{
    if (!m_blockListObject)
        m_blockListObject = HsProtocol::toObject(m_blockListText);
    return *m_blockListObject;
}

QString HsRulesStore::toJson() const
{
    return QString::fromUtf8(stateJson());
}

bool HsRulesStore::fits(qint64 blockListBytes, qint64 intervalsBytes) const
{
    const qint64 size = blockListBytes + intervalsBytes + stateFrameBytes;
    if (size <= maxFileBytes)
        return true;
    qDebug()
        << QStringLiteral("Refused a command: the rules would take %1 bytes, more than %2").arg(size).arg(maxFileBytes);
    return false;
}

void HsRulesStore::setAppMode(int mode)
{
    if (HsProperty::assign(m_appMode, mode))
        markChanged();
}

void HsRulesStore::setUnblockTime(qint64 time)
{
    if (!HsProperty::assign(m_unblockTime, time))
        return;
    markChanged();
    emit unblockTimeChanged(HsProtocol::unblockTimeMessage(m_unblockTime));
}

void HsRulesStore::setBlockList(QStringView json)
{
    // Compared as their Indented texts, in which equal lists are written alike whatever the
    // order of their keys.
    HsIndentedJson::Text list = HsIndentedJson::ofObject(json, maxBlockListDepth, maxFileBytes, std::move(m_spareText));
    if (list.outcome == HsIndentedJson::Outcome::Written && list.text == m_blockListText) {
        m_spareText = std::move(list.text);
        return;
    }
    // Nested deeply, the text would be thousands of times the size of the message, and the next
    // start could not read it back.
    if (list.outcome == HsIndentedJson::Outcome::TooDeep) {
        qDebug() << QStringLiteral("Refused a command: the block list is nested more than %1 levels deep")
                        .arg(maxBlockListDepth);
        return;
    }
    const qint64 fileBytes = nestedSize(list.utf8Bytes, list.lineBreaks);
    if (!fits(fileBytes, m_intervalsFileBytes))
        return;
    setBlockListText(std::move(list.text), fileBytes);
    markChanged();
    emit blockListChanged();
}

void HsRulesStore::setBlockListText(QString indented, qint64 fileBytes)
{
    m_spareText = std::exchange(m_blockListText, std::move(indented));
    m_blockListObject.reset();
    m_hasSites = HsProtocol::hasSites(QStringView(m_blockListText));
    m_blockListFileBytes = fileBytes;
}

void HsRulesStore::setIntervals(QStringView json)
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
    if (normal == m_intervalArray || !fits(m_blockListFileBytes, nestedSize(HsProtocol::indentedJson(normal)))) {
        qDeleteAll(intervals);
        return;
    }
    replaceIntervals(intervals);
    markChanged();
}

void HsRulesStore::replaceIntervals(const QList<HsInterval*>& intervals)
{
    qDeleteAll(m_intervalList);
    m_intervalList = intervals;
    m_intervalArray = QJsonArray();
    for (const HsInterval* interval : std::as_const(m_intervalList))
        m_intervalArray.append(interval->toJson());
    const QByteArray indented = HsProtocol::indentedJson(m_intervalArray);
    m_intervalsText = QString::fromUtf8(indented);
    m_intervalsFileBytes = nestedSize(indented);
}
