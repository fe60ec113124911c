// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsprotocol.h"

#include <QJsonDocument>
#include <QJsonValue>

const QString HsProtocol::extensionHello = QStringLiteral("extension");
const QString HsProtocol::extensionProofPrefix = QStringLiteral("extension-");
const QString HsProtocol::clientHello = QStringLiteral("client");
const QString HsProtocol::blockPrefix = QStringLiteral("block-");
const QString HsProtocol::switchModePrefix = QStringLiteral("switchMode-");
const QString HsProtocol::blockListPrefix = QStringLiteral("blockList-");
const QString HsProtocol::intervalsPrefix = QStringLiteral("intervals-");
const QString HsProtocol::extensionCountPrefix = QStringLiteral("extensionCount-");
const QString HsProtocol::extensionBrowsersPrefix = QStringLiteral("extensionBrowsers-");
const QString HsProtocol::attemptPrefix = QStringLiteral("attempt-");
const QString HsProtocol::attemptsTodayPrefix = QStringLiteral("attemptsToday-");
const QString HsProtocol::wantBlockEnd = QStringLiteral("wantBlockEnd");
const QString HsProtocol::blockEndPrefix = QStringLiteral("blockEnd-");
const QString HsProtocol::historySettingsPrefix = QStringLiteral("historySettings-");
const QString HsProtocol::clearHistory = QStringLiteral("clearHistory");
const QString HsProtocol::historyCleared = QStringLiteral("historyCleared");

QUrl HsProtocol::serverUrl()
{
    return QUrl(QStringLiteral("ws://localhost:%1").arg(port));
}

QString HsProtocol::browserWordOfListName(QStringView listName)
{
    for (const Browser& browser : knownBrowsers) {
        if (browser.listName == listName)
            return browser.word;
    }
    return QString();
}

QString HsProtocol::chromiumFamilyWord(QStringView said, const QByteArray& userAgent)
{
    for (const Browser& browser : knownBrowsers) {
        if (!browser.brands.front().isEmpty() && browser.word == said)
            return browser.word;
    }
    for (const Browser& browser : knownBrowsers) {
        if (!browser.userAgentToken.isEmpty() && userAgent.contains(browser.userAgentToken.data()))
            return browser.word;
    }
    return chromiumWord;
}

// toInt() and toInteger() fall back to their default for anything but a whole number in range:
// asking with two defaults tells a fallback apart from a stored value.
std::optional<int> HsProtocol::wholeInt(const QJsonValue& value)
{
    if (value.toInt(0) != value.toInt(1))
        return std::nullopt;
    return value.toInt();
}

std::optional<qint64> HsProtocol::wholeInt64(const QJsonValue& value)
{
    if (value.toInteger(0) != value.toInteger(1))
        return std::nullopt;
    return value.toInteger();
}

QString HsProtocol::blockCommand(qint64 unblockTime)
{
    return blockPrefix + QString::number(unblockTime);
}

QString HsProtocol::switchModeCommand(int mode)
{
    return switchModePrefix + QString::number(mode);
}

QString HsProtocol::blockListCommand(const QJsonObject& blockList)
{
    return blockListPrefix + indented(blockList);
}

QString HsProtocol::intervalsCommand(const QJsonArray& intervals)
{
    return intervalsPrefix + QString::fromUtf8(QJsonDocument(intervals).toJson(QJsonDocument::Compact));
}

QString HsProtocol::extensionCountMessage(int count)
{
    return extensionCountPrefix + QString::number(count);
}

QString HsProtocol::extensionBrowsersMessage(const QMap<QString, int>& browsers)
{
    QJsonObject object;
    for (auto it = browsers.begin(); it != browsers.end(); ++it)
        object.insert(it.key(), it.value());
    return extensionBrowsersPrefix + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QMap<QString, int> HsProtocol::readExtensionBrowsers(QStringView payload)
{
    QMap<QString, int> browsers;
    const QJsonObject object = toObject(payload);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<int> count = wholeInt(it.value());
        if (count && *count > 0)
            browsers.insert(it.key(), *count);
    }
    return browsers;
}

QString HsProtocol::unblockTimeMessage(qint64 unblockTime)
{
    return indented(QJsonObject { { unblockTimeKey, unblockTime } });
}

QString HsProtocol::appModeMessage(int appMode)
{
    return indented(QJsonObject { { appModeKey, appMode } });
}

QString HsProtocol::blockListMessage(const QJsonObject& blockList)
{
    return indented(QJsonObject { { blockListKey, blockList } });
}

QString HsProtocol::blockStateText(qint64 unblockTime, const QJsonObject& blockList)
{
    return blockStateText(unblockTime, unblockTime > 0 ? indented(blockList) : QString());
}

QString HsProtocol::blockStateText(qint64 unblockTime, const QString& indentedBlockList)
{
    return unblockTime > 0 ? indentedBlockList : QString();
}

QByteArray HsProtocol::fullStateJson(const State& state)
{
    const QJsonObject object {
        { appModeKey, state.appMode },
        { blockListKey, state.blockList },
        { intervalListKey, state.intervalList },
        { unblockTimeKey, state.unblockTime },
    };
    return indentedJson(object);
}

QString HsProtocol::fullStateText(const State& state)
{
    return QString::fromUtf8(fullStateJson(state));
}

HsProtocol::StateReading HsProtocol::readState(const QByteArray& utf8)
{
    StateReading reading;
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    reading.isObject = document.isObject();
    const QJsonObject state = document.object();

    const auto appMode = state.constFind(appModeKey);
    if (appMode != state.constEnd()) {
        const std::optional<int> mode = wholeInt(*appMode);
        reading.wellTyped &= mode.has_value();
        reading.appMode = mode.value_or(0);
    }
    const auto unblockTime = state.constFind(unblockTimeKey);
    if (unblockTime != state.constEnd()) {
        const std::optional<qint64> time = wholeInt64(*unblockTime);
        reading.wellTyped &= time.has_value();
        reading.unblockTime = time.value_or(0);
    }
    const auto intervalList = state.constFind(intervalListKey);
    if (intervalList != state.constEnd()) {
        reading.wellTyped &= intervalList->isArray();
        reading.intervalList = intervalList->toArray();
        for (const QJsonValue& interval : std::as_const(*reading.intervalList))
            reading.wellTyped &= isWellTypedInterval(interval);
    }
    const auto blockList = state.constFind(blockListKey);
    if (blockList != state.constEnd()) {
        reading.wellTyped &= blockList->isObject();
        reading.blockList = blockList->toObject();
    }
    return reading;
}

HsProtocol::StateReading HsProtocol::readState(QStringView text)
{
    return readState(text.toUtf8());
}

bool HsProtocol::isWellTypedInterval(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    const auto wholeOrMissing = [&object](QLatin1String key) {
        const QJsonValue number = object.value(key);
        return number.isUndefined() || wholeInt(number).has_value();
    };
    const QJsonValue days = object.value(intervalDaysKey);
    return wholeOrMissing(intervalStartKey) && wholeOrMissing(intervalEndKey)
        && (days.isUndefined() || days.isString());
}

bool HsProtocol::hasSites(const QJsonObject& blockList)
{
    const QJsonValue sites = blockList.value(sitesKey);
    return sites.isArray() && !sites.toArray().isEmpty();
}

bool HsProtocol::splitCommand(const QString& message, const QString& prefix, QStringView* payload)
{
    if (!message.startsWith(prefix))
        return false;
    if (payload)
        *payload = QStringView(message).mid(prefix.size());
    return true;
}

qint64 HsProtocol::toNumber64(QStringView text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

int HsProtocol::toNumber(QStringView text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QJsonObject HsProtocol::toObject(QStringView json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonArray HsProtocol::toArray(QStringView json)
{
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

QString HsProtocol::indented(const QJsonObject& object)
{
    return QString::fromUtf8(indentedJson(object));
}

QByteArray HsProtocol::indentedJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QByteArray HsProtocol::indentedJson(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QString HsProtocol::attemptsTodayMessage(const QString& host, int count)
{
    const QJsonObject object { { QStringLiteral("host"), host }, { QStringLiteral("count"), count } };
    return attemptsTodayPrefix + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString HsProtocol::blockEndMessage(qint64 unblockTime)
{
    return blockEndPrefix + QString::number(unblockTime);
}

QString HsProtocol::historySettingsCommand(int keptDays, bool recordAttempts)
{
    const QJsonObject object { { QStringLiteral("keptDays"), keptDays },
        { QStringLiteral("recordAttempts"), recordAttempts } };
    return historySettingsPrefix + QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HsProtocol::HistorySettings HsProtocol::readHistorySettings(QStringView payload)
{
    const QJsonObject object = toObject(payload);
    HistorySettings settings;
    settings.keptDays = wholeInt(object.value(QLatin1String("keptDays")));
    const QJsonValue record = object.value(QLatin1String("recordAttempts"));
    if (record.isBool())
        settings.recordAttempts = record.toBool();
    return settings;
}
