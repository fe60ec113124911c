// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssitelistfile.h"

#include "hssiteaddress.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace {

// Where a comment starts: at the line's start, or at a "#" after a space ("0.0.0.0 ads.example # tracker").
// A "#" inside a word is a URL's fragment and stays.
QStringView withoutComment(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('#') && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i).trimmed();
    }
    return line;
}

// Runs of white space count as one break, so there are no empty words. The views point into the
// caller's text, which must outlive them.
QList<QStringView> words(QStringView line)
{
    QList<QStringView> found;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool space = i == line.size() || line.at(i).isSpace();
        if (space && start >= 0) {
            found.append(line.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return found;
}

// The address at the start of a hosts-file line: IPv4, or IPv6 with an optional zone ("fe80::1%lo0").
bool isIpAddress(QStringView word)
{
    static const QRegularExpression ip(
        QStringLiteral("\\A(?:\\d{1,3}(?:\\.\\d{1,3}){3}|[0-9A-Fa-f.]*:[0-9A-Fa-f:.]*(?:%\\S+)?)\\z"));
    return ip.match(word).hasMatch();
}

// The names a hosts file gives this machine itself, which are never blocked.
bool isLocalName(QStringView name)
{
    static const QSet<QString> names {
        QStringLiteral("localhost"),
        QStringLiteral("localhost.localdomain"),
        QStringLiteral("localhost4"),
        QStringLiteral("localhost4.localdomain4"),
        QStringLiteral("localhost6"),
        QStringLiteral("localhost6.localdomain6"),
        QStringLiteral("local"),
        QStringLiteral("localdomain"),
        QStringLiteral("broadcasthost"),
        QStringLiteral("0.0.0.0"),
    };
    const QString lower = name.toString().toLower();
    return names.contains(lower) || lower.startsWith(QLatin1String("ip6-"))
        || lower.endsWith(QLatin1String(".localhost"));
}

// A URL's host and path, or the word itself when it is none.
QString hostAndPath(QStringView word)
{
    static const QRegularExpression scheme(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.-]*://"));
    const QRegularExpressionMatch match = scheme.match(word);
    if (match.hasMatch())
        word = word.mid(match.capturedLength());
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word.at(i) == QLatin1Char('?') || word.at(i) == QLatin1Char('#')) {
            word = word.left(i);
            break;
        }
    }
    const qsizetype slash = word.indexOf(QLatin1Char('/'));
    QStringView authority = slash < 0 ? word : word.left(slash);
    QStringView path = slash < 0 ? QStringView() : word.mid(slash);
    // Looked for in the authority alone, so an "@" in the path stays: "video.example/@name" comes
    // out unchanged.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority = authority.mid(at + 1);
    static const QRegularExpression port(QStringLiteral(":\\d*\\z"));
    const QRegularExpressionMatch portMatch = port.match(authority);
    if (portMatch.hasMatch())
        authority = authority.left(portMatch.capturedStart());
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return authority.toString() + path.toString();
}

} // namespace

HsSiteListFile::Reading HsSiteListFile::read(QStringView text, const QStringList& existing)
{
    Reading reading;
    // Starts with the existing entries and grows with each one taken, so one lookup rules out both
    // kinds of repeat. The comparison is by exact text, case included.
    QSet<QString> seen(existing.begin(), existing.end());
    const auto take = [&](const QString& site) {
        if (!seen.contains(site)) {
            seen.insert(site);
            reading.sites.append(site);
        }
    };

    // A byte order mark is not white space: trimmed() would leave it at the head of the first
    // word.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    int number = 0;
    for (QStringView raw : text.tokenize(QLatin1Char('\n'))) {
        // Counted before blank lines and comments are passed over, so it matches the line number
        // an editor shows.
        ++number;
        const QStringView line = raw.trimmed();
        const QStringView content = withoutComment(line);
        if (content.isEmpty())
            continue;
        const QList<QStringView> found = words(content);
        const auto skip = [&](Problem problem) { reading.skipped.append({ number, line.toString(), problem }); };

        if (isIpAddress(found.first())) {
            if (found.size() == 1) {
                skip(Problem::NoName);
                continue;
            }
            bool allValid = true;
            for (QStringView name : found.mid(1)) {
                if (isLocalName(name))
                    continue;
                const QString site = name.toString();
                if (HsSiteAddress::isValid(site))
                    take(site);
                else
                    allValid = false;
            }
            if (!allValid)
                skip(Problem::NotAnAddress);
        } else if (found.size() > 1) {
            skip(Problem::SeveralAddresses);
        } else {
            const QString site = hostAndPath(found.first());
            if (HsSiteAddress::isValid(site))
                take(site);
            else
                skip(Problem::NotAnAddress);
        }
    }
    return reading;
}

// On failure `error` is set and `reading` keeps what it held; on success `error` is left alone.
bool HsSiteListFile::readFile(const QString& path, const QStringList& existing, Reading* reading, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = tr("%1 is a folder").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    // Read one byte past the limit: a pipe or a special file has no size to ask for.
    const QByteArray content = file.read(maxFileBytes + 1);
    // A file of exactly maxFileBytes passes; the extra byte asked for above is what shows that
    // there is more.
    if (content.size() > maxFileBytes) {
        *error = tr("%1 is larger than %2 MB").arg(path).arg(maxFileBytes / (1024 * 1024));
        return false;
    }
    *reading = read(QString::fromUtf8(content), existing);
    return true;
}

QByteArray HsSiteListFile::write(const QStringList& sites)
{
    QString text;
    for (const QString& site : sites) {
        QString line = site;
        line.replace(QLatin1Char('\r'), QLatin1String("%0D")).replace(QLatin1Char('\n'), QLatin1String("%0A"));
        // The last entry gets its line break too, and an empty list gives an empty file.
        text += line + QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool HsSiteListFile::writeFile(const QString& path, const QStringList& sites, QString* error)
{
    QSaveFile file(path);
    const QByteArray content = write(sites);
    // The order matters: commit() puts the new content in place of the old file, and it is reached
    // only after a full write. If an earlier step fails, QSaveFile drops its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString HsSiteListFile::problemText(Problem problem)
{
    switch (problem) {
    case Problem::NotAnAddress:
        return tr("not a site address");
    case Problem::SeveralAddresses:
        return tr("more than one address on the line");
    case Problem::NoName:
        return tr("an IP address without a host name");
    }
    return QString();
}

// A text of 60 characters is shown whole; one of 61 is cut to 57 and "...", 60 again.
QString HsSiteListFile::skippedText(const Skipped& skipped)
{
    // A whole long line would hide the reason.
    const QString text = skipped.text.size() > 60 ? skipped.text.left(57) + QStringLiteral("...") : skipped.text;
    // The two-argument arg() fills %2 and %3 in one pass, so a "%3" inside the quoted line is
    // shown as it is.
    return tr("Line %1: %2 (%3)").arg(skipped.line).arg(text, problemText(skipped.problem));
}

QString HsSiteListFile::summary(int added, int skipped)
{
    // Two texts, because %n takes one count per tr() call and each count needs its own plural
    // form.
    return tr("%n sites added", nullptr, added) + QStringLiteral(", ") + tr("%n lines skipped", nullptr, skipped);
}
