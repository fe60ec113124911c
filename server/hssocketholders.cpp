// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssocketholders.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Answers which programs hold a socket by walking /proc. find() only notes the inode and schedules
// a walk; walk() takes the process list once, looks into some processes per timer turn and emits
// found() for each inode when the list is done. m_scheduled keeps a single timer pending, and a
// filled m_sought marks a walk under way. A lack of descriptors, read from errno right after a
// failed open, puts the walk off with its place kept.
bool outOfDescriptors()
{
    return errno == EMFILE || errno == ENFILE;
}

// The processes now; empty with `*failed` set when /proc cannot be read.
QByteArrayList processes(bool* failed)
{
    QByteArrayList pids;
    DIR* proc = ::opendir("/proc");
    *failed = proc == nullptr;
    if (!proc)
        return pids;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9')
            pids.append(QByteArray(entry->d_name));
    }
    ::closedir(proc);
    return pids;
}

QString programOf(const QByteArray& pid)
{
    char path[4096];
    const ssize_t length = ::readlink(("/proc/" + pid + "/exe").constData(), path, sizeof(path));
    // readlink cuts a long path without an error, so a result that fills the buffer counts as
    // unknown rather than as a wrong path.
    return length > 0 && length < ssize_t(sizeof(path)) ? QString::fromLocal8Bit(path, length) : QString();
}
} // namespace

HsSocketHolders::HsSocketHolders(QObject* parent)
    : QObject(parent)
{ }

void HsSocketHolders::find(quint64 inode)
{
    m_asked.insert(inode);
    schedule(0);
}

void HsSocketHolders::schedule(int delayMs)
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(delayMs, this, [this] {
        // Cleared before walk(), which may have to schedule its own next turn.
        m_scheduled = false;
        walk();
    });
}

void HsSocketHolders::walk()
{
    if (m_sought.isEmpty()) {
        if (m_asked.isEmpty())
            return;
        bool failed = false;
        m_pids = processes(&failed);
        // The inodes stay in m_asked for the retry. Any other failure goes on with no processes,
        // so each inode still gets its answer, an empty list.
        if (failed && outOfDescriptors()) {
            schedule(retryMs);
            return;
        }
        for (const quint64 inode : std::exchange(m_asked, {}))
            m_sought.insert(inode, {});
        m_next = 0;
    }
    QElapsedTimer slice;
    slice.start();
    while (m_next < m_pids.size()) {
        // m_next stays put on failure, so the retry begins with the same process.
        if (!lookInto(m_pids.at(m_next))) {
            schedule(retryMs);
            return;
        }
        ++m_next;
        if (slice.nsecsElapsed() >= sliceNs && m_next < m_pids.size()) {
            schedule(0);
            return;
        }
    }
    // Emptied before the signals go out: a slot that calls find() then starts a fresh walk and
    // cannot disturb this loop.
    const QHash<quint64, QStringList> results = std::exchange(m_sought, {});
    m_pids.clear();
    for (auto result = results.cbegin(); result != results.cend(); ++result)
        emit found(result.key(), result.value());
    // A find() during the walk found a timer already pending and set none of its own.
    if (!m_asked.isEmpty())
        schedule(0);
}

bool HsSocketHolders::lookInto(const QByteArray& pid)
{
    // Another user's processes, and those of this user that the kernel keeps from debuggers,
    // refuse; a process that ended is gone.
    const int folder = ::open(("/proc/" + pid + "/fd").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return !outOfDescriptors();
    // From here the stream owns `folder`: closedir() closes both.
    DIR* descriptors = ::fdopendir(folder);
    if (!descriptors) {
        ::close(folder);
        return true;
    }
    QString program;
    static constexpr char socketPrefix[] = "socket:[";
    static constexpr ssize_t prefixLength = sizeof(socketPrefix) - 1;
    while (const dirent* entry = ::readdir(descriptors)) {
        if (entry->d_name[0] == '.')
            continue;
        char link[64];
        const ssize_t length = ::readlinkat(folder, entry->d_name, link, sizeof(link) - 1);
        if (length <= prefixLength || std::memcmp(link, socketPrefix, prefixLength) != 0)
            continue;
        link[length] = '\0';
        // For "socket:[12345]" the number starts after the 8-character prefix and strtoull stops
        // at the bracket, giving 12345.
        const auto sought = m_sought.find(std::strtoull(link + prefixLength, nullptr, 10));
        if (sought == m_sought.end())
            continue;
        // A program that cannot be read (it ended meanwhile) counts as one that is not known.
        if (program.isNull())
            program = programOf(pid);
        if (!sought->contains(program))
            sought->append(program);
    }
    ::closedir(descriptors);
    return true;
}
