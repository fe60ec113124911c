# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# Lays out hushwell-guard's systemd units at install time (included from the install script with
# the HS_* settings of guard/CMakeLists.txt): where systemd looks for the prefix, naming the
# installed program. A plain install onto this system's own folders also enables and starts them,
# as the package's maintainer scripts do; a staged one (DESTDIR) leaves that to them.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix MATCHES "^(.*)/usr/?$")
    set(units "${CMAKE_MATCH_1}/lib/systemd/system")
    set(system "${CMAKE_MATCH_1}")
elseif(prefix MATCHES "^/usr/local/?$")
    set(units "/usr/local/lib/systemd/system")
    set(system "")
elseif(prefix MATCHES "^/opt/")
    set(units "/etc/systemd/system")
    set(system "")
else()
    set(units "${prefix}/lib/systemd/system")
    set(system "${prefix}")
endif()

string(RANDOM LENGTH 12 ALPHABET "abcdefghijklmnopqrstuvwxyz0123456789" run)
set(staging "${HS_STAGING}/guard-${run}")
set(HS_GUARD "${prefix}/${HS_SBINDIR}/hushwell-guard")
configure_file("${HS_SOURCE}/systemd/hushwell-guard.service.in" "${staging}/hushwell-guard.service" @ONLY)
file(INSTALL "${staging}/hushwell-guard.service" "${HS_SOURCE}/systemd/hushwell-guard.socket"
    DESTINATION "${units}" TYPE FILE)
file(REMOVE_RECURSE "${staging}")

if("$ENV{DESTDIR}" STREQUAL "" AND system STREQUAL "" AND EXISTS /run/systemd/system)
    message(STATUS "Starting hushwell-guard")
    execute_process(COMMAND systemctl daemon-reload)
    execute_process(COMMAND systemctl enable --now hushwell-guard.socket hushwell-guard.service RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not start hushwell-guard")
    endif()
endif()
