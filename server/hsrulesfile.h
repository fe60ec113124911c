// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Reading and replacing the rules file without trusting what stands at its path: only a regular
// file of bounded size is read (a FIFO would hang the start, a device would never end), and a
// save never writes through a link, whose target may be anybody's file.
class HsRulesFile {
public:
    HsRulesFile() = delete;

    enum class Outcome {
        Read, // `content` holds the file (empty for an empty file)
        Missing, // nothing at the path
        NotRegular, // a FIFO, a device, a socket or a dangling link: nothing to read
        TooLarge, // a regular file larger than the limit, left unread
        Folder, // a folder, left as it is
        Unreadable, // a file that cannot be opened
    };
    struct Reading {
        Outcome outcome = Outcome::Missing;
        QByteArray content;
        QString reason;
    };

    // Follows a link to a regular file, which is read; never blocks.
    static Reading read(const QString& path, qint64 maxBytes);
    // Creates an empty file where there is nothing, never through a dangling link.
    static void createEmpty(const QString& path);
    // Replaces `path` with `data` whole (through a temporary file renamed over it, then the folder
    // synced, so that a power cut keeps the new file), or leaves it as it was and says why. A link
    // at `path` is replaced by the file, its target left alone.
    static bool replace(const QString& path, const QByteArray& data, QString* error);
};
