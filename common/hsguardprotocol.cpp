// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsguardprotocol.h"

#include "hsprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

// Reduces a block list to plain host names and writes and reads the one-line JSON messages that
// carry them. siteHost() cleans a single entry, blockedHosts() gathers the results into a list fit
// for blockRequest(), and readRequest() takes such a line apart again. answerLine() and
// readAnswer() do the same for the reply. No state passes between calls; the statics are
// constants.
const QString& HsGuardProtocol::defaultSocketPath()
{
    static const QString path = QStringLiteral("/run/hushwell/guard.sock");
    return path;
}

QString HsGuardProtocol::userSocketPath()
{
    return qEnvironmentVariable("HUSHWELL_GUARD_SOCKET", defaultSocketPath());
}

QString HsGuardProtocol::siteHost(const QString& entry)
{
    static const QRegularExpression scheme(
        QStringLiteral("^[a-z][a-z0-9+.-]*://"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression port(QStringLiteral(":\\d*$"));
    static const QRegularExpression refused(QStringLiteral("[\\s@:\\\\/%*]"));
    static const QRegularExpression ascii(QStringLiteral("^[a-z0-9.-]+$"));
    static const QRegularExpression www(QStringLiteral("^www\\.[^.]+\\."));

    QString rest = entry.trimmed();
    rest.remove(scheme);
    const qsizetype cut = rest.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    QString host = cut < 0 ? rest : rest.left(cut);
    if (cut >= 0) {
        // Only "/" and a fragment, which the browser never sends, leave the whole site.
        const QStringView path = QStringView(rest).mid(cut);
        const QStringView beforeFragment
            = path.left(path.indexOf(QLatin1Char('#')) < 0 ? path.size() : path.indexOf(QLatin1Char('#')));
        // "example.org?q=1" leaves "?q=1" here and is refused, while "example.org/#a" leaves "/"
        // and passes.
        if (!beforeFragment.isEmpty() && beforeFragment != QLatin1String("/"))
            return QString();
    }
    // The wildcard and the port have to go before the test against the refused characters, which
    // include "*" and ":".
    if (host.startsWith(QLatin1String("*.")))
        host.remove(0, 2);
    host.remove(port);
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.isEmpty() || host.contains(refused))
        return QString();
    // toAce() returns nothing for a name it cannot convert, which the next test catches. The
    // length is checked on this ASCII form, which is longer than a non-Latin original.
    host = QString::fromLatin1(QUrl::toAce(host)).toLower();
    if (host.isEmpty() || host.size() > maxHostLength || !ascii.match(host).hasMatch()
        || host.startsWith(QLatin1Char('.')) || host.contains(QLatin1String("..")))
        return QString();
    // "www.site.example" is the site; "www.com" stays as it is.
    if (www.match(host).hasMatch())
        host.remove(0, 4);
    return host;
}

QStringList HsGuardProtocol::blockedHosts(const QJsonObject& blockList)
{
    QStringList hosts;
    if (blockList.value(QLatin1String("isWhite")).toBool())
        return hosts;
    QSet<QString> seen;
    const QJsonArray sites = blockList.value(HsProtocol::sitesKey).toArray();
    for (const QJsonValue& site : sites) {
        const QString host = siteHost(site.toString());
        if (host.isEmpty() || seen.contains(host))
            continue;
        seen.insert(host);
        hosts << host;
        // Counts the hosts kept, not the entries read: refused and repeated entries use up none of
        // the limit.
        if (hosts.size() == maxHosts)
            break;
    }
    return hosts;
}

QByteArray HsGuardProtocol::blockRequest(const QStringList& hosts, qint64 end)
{
    const QJsonObject request { { hostsKey, QJsonArray::fromStringList(hosts) }, { endKey, end } };
    // Compact JSON holds no raw line break, since those inside strings are escaped, so the newline
    // marks the end of the message.
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray HsGuardProtocol::statusRequest()
{
    return QByteArrayLiteral("{}\n");
}

std::optional<HsGuardProtocol::Request> HsGuardProtocol::readRequest(const QByteArray& line)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Request request;
    // Without "end" the request stays a query, even if it lists hosts.
    if (!object.contains(endKey))
        return request;
    const std::optional<qint64> end = HsProtocol::wholeInt64(object.value(endKey));
    const QJsonValue hosts = object.value(hostsKey);
    // "hosts" may be missing, which gives an empty list, but any other type than an array refuses
    // the request.
    if (!end || (!hosts.isUndefined() && !hosts.isArray()))
        return std::nullopt;
    request.query = false;
    request.end = *end;
    for (const QJsonValue& host : hosts.toArray()) {
        if (!host.isString())
            return std::nullopt;
        request.hosts << host.toString();
    }
    return request;
}

QByteArray HsGuardProtocol::answerLine(const Answer& answer)
{
    QJsonObject object;
    // An error is sent alone, so an answer carries either the error or the four state values.
    if (!answer.error.isEmpty()) {
        object.insert(errorKey, answer.error);
    } else {
        object.insert(endKey, answer.end);
        object.insert(hostsKey, answer.hosts);
        object.insert(earlyEndKey, answer.earlyEnd);
        object.insert(activeKey, answer.active);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<HsGuardProtocol::Answer> HsGuardProtocol::readAnswer(const QByteArray& line)
{
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    // A line that does not parse, or is not an object, also ends up as an empty object here.
    if (object.isEmpty())
        return std::nullopt;
    Answer answer;
    // Missing keys read as empty, 0 or false, so an answer with only an error needs no case of its
    // own.
    answer.error = object.value(errorKey).toString();
    answer.end = object.value(endKey).toInteger();
    answer.hosts = object.value(hostsKey).toInt();
    answer.earlyEnd = object.value(earlyEndKey).toInteger();
    answer.active = object.value(activeKey).toBool();
    return answer;
}
