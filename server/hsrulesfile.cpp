// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsrulesfile.h"

#include "hsprivatefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The rename is only durable once the folder that holds the new name is on disk too.
void syncFolder(const QString& path)
{
    const int folder
        = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}
} // namespace

HsRulesFile::Reading HsRulesFile::read(const QString& path, qint64 maxBytes)
{
    Reading reading;
    const QByteArray name = QFile::encodeName(path);
    struct stat link { };
    if (::lstat(name.constData(), &link) != 0) {
        reading.outcome = errno == ENOENT ? Outcome::Missing : Outcome::Unreadable;
        reading.reason = systemError(errno);
        return reading;
    }
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reading.outcome = errno == ENOENT ? Outcome::NotRegular : Outcome::Unreadable;
        reading.reason = errno == ENOENT ? QStringLiteral("a link to nothing") : systemError(errno);
        return reading;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        reading.outcome = folder ? Outcome::Folder : Outcome::NotRegular;
        reading.reason = folder ? QStringLiteral("a folder") : QStringLiteral("not a regular file");
        ::close(fd);
        return reading;
    }
    if (info.st_size > maxBytes) {
        reading.outcome = Outcome::TooLarge;
        reading.reason = QStringLiteral("%1 bytes, more than %2").arg(qint64(info.st_size)).arg(maxBytes);
        ::close(fd);
        return reading;
    }
    // The size may still grow while it is read; no more than the limit is taken.
    reading.content.resize(qsizetype(info.st_size) + 1);
    qint64 done = 0;
    while (done < reading.content.size()) {
        const ssize_t count = ::read(fd, reading.content.data() + done, size_t(reading.content.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            reading.outcome = Outcome::Unreadable;
            reading.reason = systemError(errno);
            ::close(fd);
            return reading;
        }
        if (count == 0)
            break;
        done += count;
        if (done > maxBytes) {
            reading.outcome = Outcome::TooLarge;
            reading.reason = QStringLiteral("more than %1 bytes").arg(maxBytes);
            reading.content.clear();
            ::close(fd);
            return reading;
        }
        if (done == reading.content.size())
            reading.content.resize(qMin<qint64>(reading.content.size() * 2, maxBytes + 1));
    }
    ::close(fd);
    reading.content.resize(qsizetype(done));
    reading.outcome = Outcome::Read;
    return reading;
}

void HsRulesFile::createEmpty(const QString& path)
{
    // O_EXCL: a dangling link at the path is not followed to create its target.
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
}

bool HsRulesFile::replace(const QString& path, const QByteArray& data, QString* error)
{
    // QSaveFile writes to the target of a link; the link itself is what gets replaced here.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        *error = QStringLiteral("cannot remove the link in its place");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    file.setPermissions(HsPrivateFiles::fileMode);
    if (!HsPrivateFiles::saveWhole(file, data, error))
        return false;
    syncFolder(path);
    return true;
}
