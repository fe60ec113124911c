// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <array>
#include <optional>

// The texts of the local WebSocket protocol, built and read in one place so that the server,
// the GUI's link and the tests agree to the byte.
class HsProtocol {
public:
    HsProtocol() = delete;

    // The server's one port, on the loopback interface only.
    static constexpr quint16 port = 40000;
    // "ws://localhost:40000", where the GUI and hushwellctl find the server.
    static QUrl serverUrl();

    // Hellos, the first text of every peer.
    static const QString extensionHello;
    // Our own extension's hello: this prefix, then the proof its files hold.
    static const QString extensionProofPrefix;
    static const QString clientHello;
    // Prefixes of the commands and messages; the payload follows.
    static const QString blockPrefix;
    static const QString switchModePrefix;
    static const QString blockListPrefix;
    static const QString intervalsPrefix;
    static const QString extensionCountPrefix;
    static const QString extensionBrowsersPrefix;
    // The history: an extension's report of a blocked page and the count it is answered with, the
    // block's end told to extensions that ask for it, and the GUI's history settings and clearing.
    static const QString attemptPrefix;
    static const QString attemptsTodayPrefix;
    static const QString wantBlockEnd;
    static const QString blockEndPrefix;
    static const QString historySettingsPrefix;
    static const QString clearHistory;
    static const QString historyCleared;

    // The words for the browsers that the connected extensions run in ("extensionBrowsers-").
    static constexpr QLatin1String chromeWord { "chrome" };
    static constexpr QLatin1String chromiumWord { "chromium" };
    static constexpr QLatin1String edgeWord { "edge" };
    static constexpr QLatin1String operaWord { "opera" };
    static constexpr QLatin1String yandexWord { "yandex" };
    static constexpr QLatin1String vivaldiWord { "vivaldi" };
    static constexpr QLatin1String firefoxWord { "firefox" };
    // An extension in a browser none of the others is.
    static constexpr QLatin1String otherBrowserWord { "other" };
    // The query item in which our Chromium extension names its browser ("?browser=edge"), which
    // the user agent of several Chromium-family browsers does not.
    static constexpr QLatin1String browserQueryKey { "browser" };

    // Each browser with its word, its name in the GUI's browser list, the brands its
    // navigator.userAgentData gives (only a Chromium-family browser has any) and the token of
    // its own in its user agent (each Chromium-family browser also says "Chrome/"). In the order
    // they are looked for: Edge, whose brands name Chrome's as well, is Edge.
    struct Browser {
        QLatin1String word;
        QLatin1String listName;
        std::array<QLatin1String, 2> brands;
        QLatin1String userAgentToken;
    };
    static constexpr std::array<Browser, 7> knownBrowsers { {
        { edgeWord, QLatin1String("Microsoft Edge"), { QLatin1String("Microsoft Edge") }, QLatin1String("Edg/") },
        { operaWord, QLatin1String("Opera"), { QLatin1String("Opera") }, QLatin1String("OPR/") },
        { yandexWord, QLatin1String("Yandex Browser"), { QLatin1String("YaBrowser"), QLatin1String("Yandex") },
            QLatin1String("YaBrowser/") },
        { vivaldiWord, QLatin1String("Vivaldi"), { QLatin1String("Vivaldi") }, QLatin1String("Vivaldi/") },
        { chromeWord, QLatin1String("Google Chrome"), { QLatin1String("Google Chrome") }, {} },
        { chromiumWord, QLatin1String("Chromium"), { QLatin1String("Chromium") }, {} },
        { firefoxWord, QLatin1String("Firefox"), {}, {} },
    } };
    // The word of the browser that the GUI's browser list calls `listName`, or empty.
    static QString browserWordOfListName(QStringView listName);
    // The word of a Chromium-family browser from what our extension said (`said`, from the
    // query) or else from its user agent: Chromium where neither tells more.
    static QString chromiumFamilyWord(QStringView said, const QByteArray& userAgent);

    // Keys of the full state text, which is also the content of the rules file.
    static constexpr QLatin1String appModeKey { "appMode" };
    static constexpr QLatin1String blockListKey { "blockList" };
    static constexpr QLatin1String intervalListKey { "intervalList" };
    static constexpr QLatin1String unblockTimeKey { "unblockTime" };
    // The one key of the block list the server looks at.
    static constexpr QLatin1String sitesKey { "sites" };
    // Keys of one schedule interval: seconds after local midnight and the weekday digits.
    static constexpr QLatin1String intervalStartKey { "start" };
    static constexpr QLatin1String intervalEndKey { "end" };
    static constexpr QLatin1String intervalDaysKey { "days" };

    // The rules file, and so the full state text that carries the same rules, is never made
    // larger than this.
    static constexpr qint64 maxStateBytes = 32 * 1024 * 1024;

    // The whole rules store as it travels and as it is stored.
    struct State {
        int appMode = 0;
        qint64 unblockTime = 0;
        QJsonObject blockList;
        QJsonArray intervalList;
    };

    // What a state text holds: the full state text, the unblock-time message or the rules file.
    // Each key that is present is read; a value of the wrong type reads as 0 or empty, as the
    // receivers expect, and clears `wellTyped`.
    struct StateReading {
        bool isObject = false;
        bool wellTyped = true;
        std::optional<int> appMode;
        std::optional<qint64> unblockTime;
        std::optional<QJsonArray> intervalList;
        std::optional<QJsonObject> blockList;
    };

    static QString blockCommand(qint64 unblockTime);
    static QString switchModeCommand(int mode);
    static QString blockListCommand(const QJsonObject& blockList); // Indented
    static QString intervalsCommand(const QJsonArray& intervals); // Compact
    static QString extensionCountMessage(int count);
    // "extensionBrowsers-" and a Compact JSON object: each browser with the number of its
    // registered extension sockets, keys in sorted order.
    static QString extensionBrowsersMessage(const QMap<QString, int>& browsers);
    // The object after the prefix; entries that are not counts above 0 are left out.
    static QMap<QString, int> readExtensionBrowsers(QStringView payload);
    static QString unblockTimeMessage(qint64 unblockTime); // Indented {"unblockTime": t}
    // What the GUIs hear when another program changed the mode or the block list: Indented
    // {"appMode": m} and {"blockList": {...}}, read as parts of the full state text.
    static QString appModeMessage(int appMode);
    static QString blockListMessage(const QJsonObject& blockList);
    // The same from the block list's Indented text, taken over as it stands, one level in.
    static QString blockListMessage(QStringView indentedBlockList);
    // The block list (Indented) while a block runs, else the empty text.
    static QString blockStateText(qint64 unblockTime, const QJsonObject& blockList);
    // The same from the block list's Indented text, kept by a caller that sends it often.
    static QString blockStateText(qint64 unblockTime, const QString& indentedBlockList);
    // Indented, keys in sorted order; the UTF-8 form is the rules file byte for byte.
    static QByteArray fullStateJson(const State& state);
    // The same from the Indented texts of the block list and the interval list, each taken over
    // as it stands, one level in.
    static QByteArray fullStateJson(
        int appMode, qint64 unblockTime, QStringView blockListJson, QStringView intervalListJson);
    static QString fullStateText(const State& state);

    static StateReading readState(const QByteArray& utf8);
    static StateReading readState(QStringView text);
    // A JSON value that is a whole number within int (qint64) range, else nothing: a stored 0 and
    // a missing, fractional, out-of-range or non-number value are told apart.
    static std::optional<int> wholeInt(const QJsonValue& value);
    static std::optional<qint64> wholeInt64(const QJsonValue& value);
    // Whether a JSON value is an interval object whose keys, where present, have their types;
    // reading anything else loses what it held.
    static bool isWellTypedInterval(const QJsonValue& value);
    // Whether the block list names any site: without one nothing is blocked.
    static bool hasSites(const QJsonObject& blockList);
    // The same from the block list's Indented text.
    static bool hasSites(QStringView indentedBlockList);

    // True when message starts with prefix; payload gets everything after it (a view into message).
    static bool splitCommand(const QString& message, const QString& prefix, QStringView* payload);
    // Decimal numbers; text that is not a number reads as 0.
    static qint64 toNumber64(QStringView text);
    static int toNumber(QStringView text);
    // Lenient JSON: anything that is not an object (array) gives an empty one.
    static QJsonObject toObject(QStringView json);
    static QJsonArray toArray(QStringView json);
    static QString indented(const QJsonObject& object);
    // The Indented UTF-8 form, as the rules file holds it.
    static QByteArray indentedJson(const QJsonObject& object);
    static QByteArray indentedJson(const QJsonArray& array);

    // The history's texts. "attemptsToday-" and Compact {"host": h, "count": n}: how often the
    // host was tried today, the answer to an "attempt-" report.
    static QString attemptsTodayMessage(const QString& host, int count);
    // "blockEnd-" and the unblock time: sent after the block-state text to extensions that asked.
    static QString blockEndMessage(qint64 unblockTime);
    // "historySettings-" and Compact {"keptDays": d, "recordAttempts": b}.
    struct HistorySettings {
        std::optional<int> keptDays;
        std::optional<bool> recordAttempts;
    };
    static QString historySettingsCommand(int keptDays, bool recordAttempts);
    // What the payload holds of both; a value of another type is left out.
    static HistorySettings readHistorySettings(QStringView payload);
};
