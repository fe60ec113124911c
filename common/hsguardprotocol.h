// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <QStringList>

#include <optional>

// What the user's server and the GUI say to hushwell-guard, the root service that keeps the hosts
// of running blocks in the hosts file, and what it answers: one line of Compact JSON each way.
//   request  {"hosts": ["example.org", ...], "end": 1767225600}   this uid's block (end 0: over)
//   request  {}                                                   only the answer
//   answer   {"end": T, "hosts": N, "earlyEnd": D, "active": true}  or  {"error": "..."}
// "earlyEnd" is when a shorter block asked for takes effect (0: none waits); "active" whether the
// hosts file is the guard's to write.
class HsGuardProtocol {
public:
    HsGuardProtocol() = delete;

    static constexpr QLatin1String hostsKey { "hosts" };
    static constexpr QLatin1String endKey { "end" };
    static constexpr QLatin1String earlyEndKey { "earlyEnd" };
    static constexpr QLatin1String activeKey { "active" };
    static constexpr QLatin1String errorKey { "error" };

    // Where the guard listens, for every user of the machine.
    static const QString& defaultSocketPath();
    // Where a user's programs look for the guard: HUSHWELL_GUARD_SOCKET when set (tests point it
    // into their own folders), else the default. Only the user's own programs read it; the guard
    // never does.
    static QString userSocketPath();
    // The most hosts one uid's block takes; a longer list is cut there.
    static constexpr int maxHosts = 20000;
    // One request line at most (the hosts above in their longest form, and room to spare).
    static constexpr qint64 maxLineBytes = 8 * 1024 * 1024;
    static constexpr int maxHostLength = 253;
    // How long the guard holds a block after an early end is asked: the GUI's unlock wait, so
    // that talking to the guard directly gains nothing.
    static constexpr qint64 earlyEndDelaySecs = 180;

    // The host of a site entry that names a whole site ("example.org", "https://www.example.org/",
    // "*.example.org", "пример.рф") in lower-case ASCII, "www." taken off as the extension does;
    // empty for an entry with a path (only the extension can tell paths apart) or without a host.
    static QString siteHost(const QString& entry);
    // The hosts a running block's list makes the guard block: none for a white list, which the
    // hosts file cannot express. At most maxHosts, in list order, without repeats.
    static QStringList blockedHosts(const QJsonObject& blockList);

    // A request line, with its newline.
    static QByteArray blockRequest(const QStringList& hosts, qint64 end);
    static QByteArray statusRequest();

    struct Request {
        bool query = true; // no "end": nothing changes
        QStringList hosts;
        qint64 end = 0;
    };
    // A request line without its newline; nothing when it is not a request.
    static std::optional<Request> readRequest(const QByteArray& line);

    struct Answer {
        QString error;
        qint64 end = 0;
        int hosts = 0;
        qint64 earlyEnd = 0;
        bool active = false;
    };
    static QByteArray answerLine(const Answer& answer);
    // Nothing when the line is not an answer.
    static std::optional<Answer> readAnswer(const QByteArray& line);
};
