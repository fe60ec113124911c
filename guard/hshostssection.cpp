// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshostssection.h"

#include "hsguardprotocol.h"

namespace {
// Builds and removes the guard's section purely on text in memory, without touching a file.
// names() widens the hosts to the names to write, compose() puts them between the markers ahead of
// the administrator's part, and strip() finds the section again by those markers and by the two
// address prefixes. Writing and recognising share the same constants, so a change to one of them
// leaves sections already written under the old text unrecognised.
const QByteArray ipv4Prefix = QByteArrayLiteral("0.0.0.0 ");
const QByteArray ipv6Prefix = QByteArrayLiteral(":: ");

// A line without its line break, and without the CR of a file that an editor gave CRLF endings.
QByteArray bare(const QByteArray& content, qsizetype start, qsizetype end)
{
    QByteArray line = content.mid(start, end - start);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool isEntry(const QByteArray& line)
{
    // The trailing space belongs to the prefix, so a line that separates address and name with a
    // tab is not taken for one of ours.
    return line.startsWith(ipv4Prefix) || line.startsWith(ipv6Prefix);
}
} // namespace

const QByteArray& HsHostsSection::beginMarker()
{
    static const QByteArray marker
        = QByteArrayLiteral("# BEGIN hushwell-guard: sites blocked until the block ends; edits here are lost");
    return marker;
}

const QByteArray& HsHostsSection::endMarker()
{
    static const QByteArray marker = QByteArrayLiteral("# END hushwell-guard");
    return marker;
}

QStringList HsHostsSection::names(const QStringList& hosts)
{
    QStringList names;
    names.reserve(hosts.size() * 2);
    for (const QString& host : hosts) {
        names << host;
        if (host.size() + 4 <= HsGuardProtocol::maxHostLength)
            names << QStringLiteral("www.") + host;
    }
    return names;
}

qint64 HsHostsSection::sectionBytes(const QStringList& names)
{
    if (names.isEmpty())
        return 0;
    // The 2 stands for the markers' line breaks. Each name adds two lines: "a.com" takes 2 * (5 +
    // 1) + 8 + 3 = 23 bytes. This must match what compose() writes.
    qint64 bytes = beginMarker().size() + endMarker().size() + 2;
    for (const QString& name : names)
        bytes += 2 * (name.size() + 1) + ipv4Prefix.size() + ipv6Prefix.size();
    return bytes;
}

QByteArray HsHostsSection::strip(const QByteArray& content)
{
    // Lines of a section run from a begin marker to the next end marker. A begin marker without
    // an end (cut by hand) takes nothing but itself: the lines below may be the administrator's.
    struct Line {
        qsizetype start;
        qsizetype end;
        QByteArray bare;
    };
    QList<Line> lines;
    // Each end lies past the line break, so the lines cover the content without gaps; a last line
    // without a break ends at the content's size.
    for (qsizetype start = 0; start < content.size();) {
        const qsizetype newline = content.indexOf('\n', start);
        const qsizetype end = newline < 0 ? content.size() : newline + 1;
        lines.append({ start, end, bare(content, start, end) });
        start = end;
    }

    QByteArray kept;
    kept.reserve(content.size());
    qsizetype copiedTo = 0;
    // Copies what lies between the last dropped line and this one, then skips this one. Lines must
    // therefore be dropped in ascending order: dropping bytes 10 to 20 of 30 copies 0 to 10 here
    // and leaves 20 to 30 for the final append.
    const auto drop = [&](const Line& line) {
        kept.append(content.constData() + copiedTo, line.start - copiedTo);
        copiedTo = line.end;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An end marker met here has no begin marker before it, and goes alone.
        if (lines[i].bare == endMarker()) {
            drop(lines[i]);
            continue;
        }
        if (lines[i].bare != beginMarker())
            continue;
        // The search also stops at another begin marker, so an unclosed section does not swallow
        // the one after it.
        qsizetype close = i + 1;
        while (close < lines.size() && lines[close].bare != endMarker() && lines[close].bare != beginMarker())
            ++close;
        drop(lines[i]);
        if (close == lines.size() || lines[close].bare != endMarker())
            continue;
        for (qsizetype inner = i + 1; inner < close; ++inner) {
            if (isEntry(lines[inner].bare))
                drop(lines[inner]);
        }
        drop(lines[close]);
        i = close;
    }
    // A dropped line ends past 0, so 0 means that no line was dropped.
    if (copiedTo == 0)
        return content;
    kept.append(content.constData() + copiedTo, content.size() - copiedTo);
    return kept;
}

QByteArray HsHostsSection::compose(const QByteArray& adminPart, const QStringList& names)
{
    if (names.isEmpty())
        return adminPart;
    QByteArray text;
    text.reserve(sectionBytes(names) + adminPart.size());
    text += beginMarker() + '\n';
    for (const QString& name : names) {
        const QByteArray ascii = name.toLatin1();
        text += ipv4Prefix + ascii + '\n';
        text += ipv6Prefix + ascii + '\n';
    }
    text += endMarker() + '\n';
    text += adminPart;
    return text;
}
