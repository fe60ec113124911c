// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hscrashhandler.h"

#include "hsprivatefiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <client/linux/handler/exception_handler.h>
#include <client/linux/handler/minidump_descriptor.h>
#include <common/linux/linux_libc_support.h>

#include <unistd.h>

#ifndef HS_NO_CRASH_HANDLER
namespace {
void writeToStderr(const char* text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, my_strlen(text));
}

// Runs inside the crashed process's signal handler, perhaps with the heap or Qt's logging lock
// held by the crashed code, so it must not allocate or lock: it writes the line to stderr, where
// qDebug would put it, with plain system calls.
bool onMinidumpWritten(const google_breakpad::MinidumpDescriptor& descriptor, void*, bool succeeded)
{
    if (succeeded) {
        writeToStderr("Breakpad: application crashed. Minidump written: ");
        writeToStderr(descriptor.path());
        writeToStderr("\n");
    } else {
        writeToStderr("Breakpad: application crashed. No minidump could be written.\n");
    }
    return succeeded;
}
} // namespace
#endif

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
        if (HsPrivateFiles::makeFolder(dir.absolutePath()))
            qDebug() << "Breakpad: reports folder has been created.";
    }
    if (m_handler)
        return;
#ifdef HS_NO_CRASH_HANDLER
    qDebug() << "Breakpad: the handler is left out of this build";
#else
    const google_breakpad::MinidumpDescriptor descriptor(QFile::encodeName(dir.absolutePath()).toStdString());
    // No filter, no context, installed for every crash signal, dumps written in-process.
    m_handler = std::make_unique<google_breakpad::ExceptionHandler>(
        descriptor, nullptr, onMinidumpWritten, nullptr, true, -1);
#endif
}
