#include "hscrashhandler.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <client/linux/handler/exception_handler.h>
#include <client/linux/handler/minidump_descriptor.h>

#include <unistd.h>

namespace {
// Runs inside the crashed process's signal handler, perhaps with the heap or Qt's logging lock
// held by the crashed code, so it must not allocate or lock: it writes the line to stderr, where
// qDebug would put it, with one plain system call.
bool onMinidumpWritten(const google_breakpad::MinidumpDescriptor&, void*, bool succeeded)
{
    static const char line[] = "Breakpad: application crashed.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    return succeeded;
}
} // namespace

HsCrashHandler::HsCrashHandler() = default;

HsCrashHandler::~HsCrashHandler() = default;

HsCrashHandler& HsCrashHandler::instance()
{
    static HsCrashHandler holder;
    return holder;
}

void HsCrashHandler::installCrashHandler(const QString& folder)
{
    const QDir dir(folder);
    qDebug() << "Breakpad: reports path is:" << dir.path();
    if (!dir.exists()) {
        // A folder that cannot be made shows up as a failed dump at crash time; it is not claimed as made.
        if (QDir().mkpath(dir.absolutePath()))
            qDebug() << "Breakpad: reports folder has been created.";
    }
    if (m_handler)
        return;
    const google_breakpad::MinidumpDescriptor descriptor(QFile::encodeName(dir.absolutePath()).toStdString());
    // No filter, no context, installed for every crash signal, dumps written in-process.
    m_handler = std::make_unique<google_breakpad::ExceptionHandler>(
        descriptor, nullptr, onMinidumpWritten, nullptr, true, -1);
}
