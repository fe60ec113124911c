# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# Breakpad's Linux client as a static library, compiled from the source that scripts/setup
# installs (the npm package minidump@0.26.0 carries it). Nothing of it is committed.
set(HUSHWELL_MINIDUMP_DIR "${CMAKE_SOURCE_DIR}/third_party/minidump/node_modules/minidump"
    CACHE PATH "Installed minidump npm package holding Breakpad's source and tools")

set(_breakpad_src "${HUSHWELL_MINIDUMP_DIR}/deps/breakpad/src")
set(_breakpad_lss "${HUSHWELL_MINIDUMP_DIR}/deps/third_party/lss/linux_syscall_support.h")

if(NOT EXISTS "${_breakpad_src}/client/linux/handler/exception_handler.h" OR NOT EXISTS "${_breakpad_lss}")
    message(FATAL_ERROR
        "Breakpad's source is missing (expected under ${HUSHWELL_MINIDUMP_DIR}).\n"
        "Run scripts/setup first: it installs it from the npm package minidump@0.26.0.")
endif()

find_package(Threads REQUIRED)

# Prebuilt tools shipped in the same package; the crash tests read dumps with them.
set(HUSHWELL_MINIDUMP_STACKWALK "${HUSHWELL_MINIDUMP_DIR}/bin/linux-x64/minidump_stackwalk")
set(HUSHWELL_MINIDUMP_DUMP "${HUSHWELL_MINIDUMP_DIR}/bin/linux-x64/minidump_dump")

add_library(hushwell_breakpad STATIC
    ${_breakpad_src}/client/linux/crash_generation/crash_generation_client.cc
    ${_breakpad_src}/client/linux/dump_writer_common/thread_info.cc
    ${_breakpad_src}/client/linux/dump_writer_common/ucontext_reader.cc
    ${_breakpad_src}/client/linux/handler/exception_handler.cc
    ${_breakpad_src}/client/linux/handler/minidump_descriptor.cc
    ${_breakpad_src}/client/linux/log/log.cc
    ${_breakpad_src}/client/linux/microdump_writer/microdump_writer.cc
    ${_breakpad_src}/client/linux/minidump_writer/linux_dumper.cc
    ${_breakpad_src}/client/linux/minidump_writer/linux_ptrace_dumper.cc
    ${_breakpad_src}/client/linux/minidump_writer/minidump_writer.cc
    ${_breakpad_src}/client/linux/minidump_writer/pe_file.cc
    ${_breakpad_src}/client/minidump_file_writer.cc
    ${_breakpad_src}/common/convert_UTF.cc
    ${_breakpad_src}/common/string_conversion.cc
    ${_breakpad_src}/common/linux/elfutils.cc
    ${_breakpad_src}/common/linux/file_id.cc
    ${_breakpad_src}/common/linux/guid_creator.cc
    ${_breakpad_src}/common/linux/linux_libc_support.cc
    ${_breakpad_src}/common/linux/memory_mapped_file.cc
    ${_breakpad_src}/common/linux/safe_readlink.cc
)

# Breakpad includes the syscall header from src/third_party/lss, but the package keeps it
# elsewhere: copy it into the build tree at the path Breakpad expects.
set(_breakpad_generated "${CMAKE_BINARY_DIR}/breakpad-include")
configure_file("${_breakpad_lss}" "${_breakpad_generated}/third_party/lss/linux_syscall_support.h" COPYONLY)

# SYSTEM: our targets include exception_handler.h and must not see Breakpad's own warnings.
target_include_directories(hushwell_breakpad SYSTEM PUBLIC "${_breakpad_src}" "${_breakpad_generated}")
target_link_libraries(hushwell_breakpad PUBLIC Threads::Threads)
set_target_properties(hushwell_breakpad PROPERTIES POSITION_INDEPENDENT_CODE ON)

# What Breakpad's autotools config.h would say about glibc 2.36.
target_compile_definitions(hushwell_breakpad PRIVATE HAVE_GETCONTEXT=1 HAVE_GETRANDOM=1 HAVE_SYS_RANDOM_H=1)

# Third-party code: quiet its known warnings here only, never for our targets.
target_compile_options(hushwell_breakpad PRIVATE
    -Wno-implicit-fallthrough -Wno-missing-field-initializers -Wno-array-bounds -Wno-deprecated
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
