// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsxdgautostart.h"

#include "hsprivatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Escapes of the Desktop Entry "string" value type.
QString escapeStringValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    // A leading space would be trimmed by readers.
    if (out.startsWith(QLatin1Char(' ')))
        out.replace(0, 1, QLatin1String("\\s"));
    return out;
}

QString unescapeStringValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // Steps past the escaped character, so the second half of a double backslash is not taken
        // for the start of another escape.
        switch (text.at(++i).unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            // A double backslash becomes one; an unknown escape loses its backslash and keeps the
            // character.
            out += text.at(i);
        }
    }
    return out;
}
} // namespace

// The name serves both as the file's base name and as the entry's Name. The path is fixed here,
// but nothing is created until write().
HsXdgAutostart::HsXdgAutostart(const QString& name, bool hidden)
    : m_name(name)
    , m_hidden(hidden)
    , m_filePath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
          + name + QStringLiteral(".desktop"))
{ }

bool HsXdgAutostart::exists() const
{
    return QFileInfo::exists(m_filePath);
}

QString HsXdgAutostart::executablePath() const
{
    QFile file(m_filePath);
    // A file that cannot be opened and an entry without an Exec key both give an empty text.
    return file.open(QIODevice::ReadOnly) ? execProgram(file.readAll()) : QString();
}

bool HsXdgAutostart::isWrittenFor(const QString& executablePath) const
{
    QFile file(m_filePath);
    return file.open(QIODevice::ReadOnly) && file.readAll() == desktopEntry(m_name, executablePath, m_hidden);
}

bool HsXdgAutostart::write(const QString& executablePath)
{
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // An entry cut short by a full disk would start nothing at the next log-in.
    return HsPrivateFiles::saveWhole(file, desktopEntry(m_name, executablePath, m_hidden));
}

bool HsXdgAutostart::remove()
{
    // An entry that is already gone counts as removed.
    return !exists() || QFile::remove(m_filePath);
}

QByteArray HsXdgAutostart::desktopEntry(const QString& name, const QString& executablePath, bool hidden)
{
    // TryExec: once the program is gone (its package removed), the session skips the entry
    // instead of failing to start it at every log-in.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escapeStringValue(name)
        + QStringLiteral("\nTryExec=") + escapeStringValue(executablePath) + QStringLiteral("\nExec=")
        + execValue(executablePath) + QLatin1Char('\n');
    if (hidden)
        text += QStringLiteral("NoDisplay=true\n");
    return text.toUtf8();
}

QString HsXdgAutostart::execValue(const QString& path)
{
    // Inside a quoted argument '"', '`', '$' and '\' take a backslash; '%' is doubled so that it
    // is not read as a field code. The string-value escapes apply on top of that.
    QString quoted = QStringLiteral("\"");
    // Traced for /opt/a$b 50%: quoting gives "/opt/a\$b 50%%", and the string escapes then double
    // the backslash to "/opt/a\\$b 50%%". A backslash in the path itself ends up as four.
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    quoted += QLatin1Char('"');
    return escapeStringValue(quoted);
}

QString HsXdgAutostart::execProgram(const QByteArray& entry)
{
    bool inMainGroup = false;
    for (const QByteArray& rawLine : entry.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            // Other groups, such as those of desktop actions, may have an Exec of their own, which
            // must not be picked up.
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        // Split at the first equals sign, so the command may contain others.
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0 || line.left(equals).trimmed() != "Exec")
            continue;
        // Trimmed before unescaping, so that a space written as \s survives.
        const QString command = unescapeStringValue(QString::fromUtf8(line.mid(equals + 1)).trimmed());
        QString program;
        if (command.startsWith(QLatin1Char('"'))) {
            // Quoted: a backslash takes the next character literally, up to the closing quote.
            for (qsizetype i = 1; i < command.size() && command.at(i) != QLatin1Char('"'); ++i) {
                if (command.at(i) == QLatin1Char('\\') && i + 1 < command.size())
                    ++i;
                program += command.at(i);
            }
        } else {
            // Without quotes the program ends at the first space: /usr/bin/app --tray gives
            // /usr/bin/app.
            program = command.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        }
        // Undoes the doubling last, once the program is separated from its arguments: 50%% becomes
        // 50%.
        return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return QString();
}
