// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

// The machine's hosts file as the guard writes it: the administrator's lines as they are, with
// the section of the blocked names first. The file is replaced whole, with its owner and mode, and
// only when it is a regular file of bounded size; a link or anything else is left alone.
class HsHostsFile {
public:
    // A hosts file larger than this is not read (and not changed).
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    // An edit that comes between reading the file and replacing it is read again, this often.
    static constexpr int attempts = 5;

    enum class Result {
        Unchanged, // the file already was as asked
        Written,
        LeftAlone, // a link, no regular file, missing or too large: not ours to write
        Failed,
    };

    explicit HsHostsFile(const QString& path);

    QString path() const { return m_path; }
    // Puts the section of `names` (none: no section) into the file.
    Result apply(const QStringList& names);
    // Whether the file is other than the guard last saw it: someone else wrote it since.
    bool changedSinceLastLook() const;
    // Whether the last apply() found the file fit to write.
    bool usable() const { return m_usable; }

    // Called after the file was read and before it is replaced: tests edit it there.
    void setBeforeReplace(std::function<void()> hook) { m_beforeReplace = std::move(hook); }

private:
    struct Look {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modified = 0;
        qint64 changed = 0;
        mode_t mode = 0;
        uid_t owner = 0;
        gid_t group = 0;
        bool operator==(const Look& other) const;
    };
    static Look look(const QString& path);
    bool fitToWrite(const Look& now);
    // Nothing when the file changed since `read`: then nothing was written.
    std::optional<Result> replace(const QByteArray& content, const Look& read);
    bool writeInPlace(const QByteArray& content, const Look& read);

    QString m_path;
    Look m_lastLook;
    bool m_usable = false;
    QString m_lastRefusal;
    bool m_warnedInPlace = false;
    std::function<void()> m_beforeReplace;
};
