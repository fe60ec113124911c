// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsunixlistener.h"

#include "hsunixpeer.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Gets a listening stream socket in one of two ways and turns its connections into peers. listen()
// creates the socket at a path after probing for a living listener, while adopt() takes a
// descriptor that is already listening; both end in watch(), whose notifier calls accept() from
// the event loop. Just one of the two is meant to be called, once, as they share one descriptor
// and one notifier. When they return false, errorString() holds the reason.
QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool addressOf(const QString& path, sockaddr_un* address)
{
    const QByteArray name = QFile::encodeName(path);
    // The terminating zero needs a byte as well: with the 108 bytes Linux gives sun_path, 107 fit
    // and 108 are refused.
    if (name.size() >= qsizetype(sizeof address->sun_path))
        return false;
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()) + 1);
    return true;
}
} // namespace

HsUnixListener::HsUnixListener(QObject* parent)
    : QObject(parent)
{ }

HsUnixListener::~HsUnixListener()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // Only listen() sets the path; an adopted socket's file is left to whoever made it.
    if (!m_path.isEmpty())
        unlink(QFile::encodeName(m_path).constData());
}

bool HsUnixListener::listen(const QString& path)
{
    sockaddr_un address {};
    if (!addressOf(path, &address)) {
        m_error = QStringLiteral("the path is too long");
        return false;
    }
    // A socket nobody answers on is left over from a guard that ended; one that answers is in use.
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // EAGAIN on a non-blocking Unix socket means that the listener's queue is full, so somebody
    // does listen there.
    const bool answered = probe >= 0
        && (::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN);
    if (probe >= 0)
        ::close(probe);
    if (answered) {
        m_error = QStringLiteral("another guard listens there");
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_error = lastError();
        return false;
    }
    struct stat info { };
    // bind() fails on a path that exists, so the leftover goes first. Only a socket is removed;
    // with any other file there, bind() fails and the file stays.
    if (lstat(address.sun_path, &info) == 0 && S_ISSOCK(info.st_mode))
        unlink(address.sun_path);
    // Bound under a mode that lets nobody in yet, then opened to every user.
    const mode_t mask = umask(0077);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // The mask applies to the whole process, so it is put back before anything else creates a
    // file.
    umask(mask);
    if (!bound || chmod(address.sun_path, 0666) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        m_error = lastError();
        ::close(fd);
        return false;
    }
    m_path = path;
    return watch(fd);
}

bool HsUnixListener::adopt(int fd)
{
    int type = 0;
    socklen_t length = sizeof type;
    // A refused descriptor is not closed here and stays the caller's.
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) {
        m_error = QStringLiteral("not a stream socket");
        return false;
    }
    // Keeps programs started by this process from inheriting the listening socket.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    // accept() calls accept4() until it fails; on a blocking socket the last call would hang the
    // event loop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return watch(fd);
}

bool HsUnixListener::watch(int fd)
{
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HsUnixListener::accept);
    return true;
}

void HsUnixListener::accept()
{
    // Takes every waiting connection in one go, until accept4() reports that none is left or fails
    // otherwise.
    for (;;) {
        const int fd = accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
            // Out of descriptors: the waiting connection would wake the loop at once, again and again.
            m_notifier->setEnabled(false);
            QTimer::singleShot(1000, m_notifier, [notifier = m_notifier] { notifier->setEnabled(true); });
        }
        if (fd < 0)
            return;
        emit newPeer(new HsUnixPeer(fd, this));
    }
}
