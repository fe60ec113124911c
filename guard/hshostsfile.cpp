// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hshostsfile.h"

#include "hshostssection.h"

#include <QDebug>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// Brings the hosts file in line with a list of names without losing an edit someone else makes
// meanwhile. apply() takes a look (identity, size, times, mode), reads the bytes, works out the
// wanted text and hands both text and look to replace(), which writes a temporary file beside the
// original and renames it over it only if a fresh look still equals the first. A difference sends
// apply() round again with the new content. Where the rename is refused because of a mount,
// writeInPlace() writes into the existing file. The last look is kept, so that
// changedSinceLastLook() can tell other writers from the guard.
qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& content, off_t offset)
{
    // pwrite may take only part: with 10 bytes to write and 4 taken, the next call starts at byte
    // 4 and at offset + 4. A result of 0 counts as failure, or the loop could go on forever.
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t written = pwrite(fd, content.constData() + done, size_t(content.size() - done), offset + done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The file's bytes, or nothing when it is no longer the file that was looked at or is too large.
std::optional<QByteArray> readBounded(const QString& path, ino_t inode, qint64 limit)
{
    // O_NOFOLLOW makes the open fail if a link was put at the path after the look.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    QByteArray content;
    // Checked on the open descriptor, not the path, so the bytes read belong to the inode that was
    // looked at.
    bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_ino == inode;
    char buffer[65536];
    while (whole) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Checked before appending, so content never grows past the limit even if the file grows
        // while it is read: with a limit of 100 and 60 bytes held, a read of 41 fails, while one
        // of 40 is kept.
        if (got < 0 || content.size() + got > limit)
            whole = false;
        else if (got == 0)
            break;
        else
            content.append(buffer, got);
    }
    close(fd);
    if (!whole)
        return std::nullopt;
    return content;
}
} // namespace

bool HsHostsFile::Look::operator==(const Look& other) const
{
    // Owner and group are not compared, but a chown also moves the change time, so it still shows
    // as a difference.
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modified == other.modified && changed == other.changed && mode == other.mode;
}

HsHostsFile::HsHostsFile(const QString& path)
    : m_path(path)
{ }

HsHostsFile::Look HsHostsFile::look(const QString& path)
{
    Look result;
    struct stat info { };
    // lstat, not stat: a link must be seen as a link for fitToWrite() to refuse it. On failure the
    // look keeps its defaults, so two looks at a missing file are equal.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return result;
    result.exists = true;
    result.device = info.st_dev;
    result.inode = info.st_ino;
    result.size = info.st_size;
    result.modified = nanoseconds(info.st_mtim);
    result.changed = nanoseconds(info.st_ctim);
    result.mode = info.st_mode;
    result.owner = info.st_uid;
    result.group = info.st_gid;
    return result;
}

bool HsHostsFile::changedSinceLastLook() const
{
    return !(look(m_path) == m_lastLook);
}

bool HsHostsFile::fitToWrite(const Look& now)
{
    QString refusal;
    if (!now.exists)
        refusal = QStringLiteral("is missing");
    else if (S_ISLNK(now.mode))
        refusal = QStringLiteral("is a link");
    else if (!S_ISREG(now.mode))
        refusal = QStringLiteral("is not a regular file");
    else if (now.size > maxFileBytes)
        refusal = QStringLiteral("is larger than %1 bytes").arg(maxFileBytes);
    // Once per new reason, not once a second.
    if (refusal != m_lastRefusal && !refusal.isEmpty())
        qDebug().noquote() << QStringLiteral("%1 %2: left alone, the sites are not blocked there").arg(m_path, refusal);
    // Emptied again once the file is fit, so the same reason is logged anew if it comes back
    // later.
    m_lastRefusal = refusal;
    m_usable = refusal.isEmpty();
    return m_usable;
}

HsHostsFile::Result HsHostsFile::apply(const QStringList& names)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const Look before = look(m_path);
        // Stored before the fitness check, so a file that is refused also counts as seen until it
        // changes again.
        m_lastLook = before;
        if (!fitToWrite(before))
            return Result::LeftAlone;
        const std::optional<QByteArray> content = readBounded(m_path, before.inode, maxFileBytes);
        if (!content) {
            // A read that failed because the file was changed or swapped is worth another attempt;
            // with an unchanged look the failure is a real one.
            if (!(look(m_path) == before))
                continue;
            qDebug().noquote() << QStringLiteral("Could not read %1: %2").arg(m_path, lastError());
            return Result::Failed;
        }
        // The old section goes before the new one is put in, so sections never pile up. With no
        // names this leaves just the administrator's lines.
        const QByteArray wanted = HsHostsSection::compose(HsHostsSection::strip(*content), names);
        if (wanted == *content)
            return Result::Unchanged;
        if (m_beforeReplace)
            m_beforeReplace();
        // Nothing: someone else wrote the file meanwhile, and their edit is read and kept.
        if (const std::optional<Result> result = replace(wanted, before))
            return *result;
    }
    qDebug().noquote() << QStringLiteral("%1 kept changing while it was written; tried again later").arg(m_path);
    return Result::Failed;
}

std::optional<HsHostsFile::Result> HsHostsFile::replace(const QByteArray& content, const Look& read)
{
    const QFileInfo info(m_path);
    // In the same folder, because rename() cannot cross file systems. mkostemp() fills in the X's
    // within this buffer, which afterwards holds the real name for rename() and unlink().
    QByteArray temporary = QFile::encodeName(
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".hushwell-XXXXXX"));
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        qDebug().noquote() << QStringLiteral("Could not write beside %1: %2").arg(m_path, lastError());
        return Result::Failed;
    }
    const auto discard = [&](const QString& what) {
        if (!what.isEmpty())
            qDebug().noquote() << QStringLiteral("Could not %1 for %2: %3").arg(what, m_path, lastError());
        close(fd);
        unlink(temporary.constData());
    };
    // mkostemp() creates the file readable by its owner alone; without the old mode, other users'
    // programs could no longer read the hosts file.
    if (fchmod(fd, read.mode & 07777) != 0 || (fchown(fd, read.owner, read.group) != 0)) {
        discard(QStringLiteral("give the new file the old one's owner and mode"));
        return Result::Failed;
    }
    // The data must be on disk before the rename, or a power cut could leave the new name on an
    // empty or partial file.
    if (!writeAll(fd, content, 0) || fsync(fd) != 0) {
        discard(QStringLiteral("write the new file"));
        return Result::Failed;
    }
    // Compared as late as possible, after the slow write and sync. Returning nothing makes apply()
    // read the file again.
    if (!(look(m_path) == read)) {
        discard(QString());
        return std::nullopt;
    }
    if (rename(temporary.constData(), QFile::encodeName(m_path).constData()) != 0) {
        // A file mounted over the hosts file (a container's, a test's) cannot be replaced, only
        // rewritten where it is.
        const bool mountPoint = errno == EBUSY || errno == EXDEV;
        discard(mountPoint ? QString() : QStringLiteral("replace the file"));
        if (!mountPoint || !writeInPlace(content, read))
            return Result::Failed;
    } else {
        // The rename itself is an entry in the folder, so the folder is synced too. A failure here
        // does not change the result, as the new file is already in place.
        close(fd);
        const int folder = open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }
    // Taken again after the guard's own write, which would otherwise look like someone else's
    // edit.
    m_lastLook = look(m_path);
    return Result::Written;
}

bool HsHostsFile::writeInPlace(const QByteArray& content, const Look& read)
{
    if (!std::exchange(m_warnedInPlace, true))
        qDebug().noquote() << QStringLiteral("%1 is a mount point: it is rewritten in place").arg(m_path);
    const int fd = open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        qDebug().noquote() << QStringLiteral("Could not open %1: %2").arg(m_path, lastError());
        return false;
    }
    struct stat info { };
    // Opened without O_TRUNC, so nothing is lost when this turns out to be another file than the
    // one read. In that case false is returned without a message and replace() reports Failed.
    const bool same = fstat(fd, &info) == 0 && info.st_ino == read.inode && S_ISREG(info.st_mode);
    // Cut to length after writing: when 300 bytes replace 500, the last 200 old bytes would
    // otherwise stay behind the new text.
    const bool written
        = same && writeAll(fd, content, 0) && ftruncate(fd, off_t(content.size())) == 0 && fsync(fd) == 0;
    if (same && !written)
        qDebug().noquote() << QStringLiteral("Could not write %1: %2").arg(m_path, lastError());
    close(fd);
    return written;
}
