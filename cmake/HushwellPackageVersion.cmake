# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package's version, which grows with the history so that a package of a later commit
# installs over one of an earlier commit (dpkg --compare-versions orders them):
#   the commit tagged v<version>                      <version>
#   later commits, once v<version> is tagged          <version>+git<date>.<count>.<hash>
#   commits before that tag (or with no tag at all)   <version>~git<date>.<count>.<hash>
# <date> is the commit's date (UTC, YYYYMMDD), <count> the commits since the tag (or in all),
# <hash> the first seven digits of the commit. Without git the version is <version>.
#
# The browser extension's version grows in the same steps. The browsers take only one to four
# numbers of 0-65535 and compare them part by part (Chromium updates only to a higher version, and
# Firefox's policy install refuses a lower one), so:
#   the release                                       <version>
#   later commits                                     <version>.<count>
#   commits before the tag                            <below>.<count>
# <below> is the version just below <version> (x.y.z-1, or x.y-1.65535 for z = 0, or
# x-1.65535.65535 for y = z = 0): every earlier release and its later commits order below it (their
# count since their tag is smaller than this count in all), and the release above it.
#
# hushwell_package_version(<checkout> <version> <out>) sets <out>, <out>_EXTENSION to the
# extension's version and <out>_TIME to the commit's time in seconds since the epoch (empty for a
# release). Called by the top-level CMakeLists.txt; also a script for the tests:
#   cmake -DSOURCE_DIR=<checkout> -DVERSION=<version> -P HushwellPackageVersion.cmake
# prints both versions, the package's first, on one line.

function(hushwell_package_version source_dir version out)
    string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" parts "${version}")
    if(NOT parts OR CMAKE_MATCH_1 GREATER 65535 OR CMAKE_MATCH_2 GREATER 65535 OR CMAKE_MATCH_3 GREATER 65535)
        message(FATAL_ERROR "The version ${version} is not <major>.<minor>.<patch> of numbers up to 65535, "
            "as the browsers take an extension's version")
    endif()
    set(major ${CMAKE_MATCH_1})
    set(minor ${CMAKE_MATCH_2})
    set(patch ${CMAKE_MATCH_3})
    set(${out} "${version}" PARENT_SCOPE)
    set(${out}_EXTENSION "${version}" PARENT_SCOPE)
    set(${out}_TIME "" PARENT_SCOPE)
    find_program(HUSHWELL_GIT git)
    if(NOT HUSHWELL_GIT)
        return()
    endif()
    macro(_git)
        execute_process(COMMAND ${HUSHWELL_GIT} ${ARGN} WORKING_DIRECTORY ${source_dir}
            RESULT_VARIABLE _result OUTPUT_VARIABLE _output OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endmacro()
    _git(rev-parse --short=7 HEAD)
    if(NOT _result EQUAL 0)
        return()
    endif()
    set(hash "${_output}")
    _git(rev-parse --git-path logs/HEAD)
    if(_result EQUAL 0 AND NOT CMAKE_SCRIPT_MODE_FILE)
        # Each commit or checkout writes there: the next build configures again.
        get_filename_component(head_log "${_output}" ABSOLUTE BASE_DIR ${source_dir})
        if(EXISTS "${head_log}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
        endif()
    endif()

    set(tag "v${version}")
    _git(describe --tags --exact-match --match ${tag} HEAD)
    if(_result EQUAL 0)
        return()
    endif()
    _git(describe --tags --abbrev=0 --match ${tag} HEAD)
    if(_result EQUAL 0)
        set(separator "+git")
        set(extension_base "${version}")
        _git(rev-list --count ${tag}..HEAD)
    else()
        set(separator "~git")
        if(patch GREATER 0)
            math(EXPR patch "${patch} - 1")
        elseif(minor GREATER 0)
            math(EXPR minor "${minor} - 1")
            set(patch 65535)
        elseif(major GREATER 0)
            math(EXPR major "${major} - 1")
            set(minor 65535)
            set(patch 65535)
        else()
            message(FATAL_ERROR "No extension version lies below ${version}: tag v${version} or raise the version")
        endif()
        set(extension_base "${major}.${minor}.${patch}")
        _git(rev-list --count HEAD)
    endif()
    set(count "${_output}")
    _git(log -1 --format=%ct HEAD)
    set(time "${_output}")
    if(NOT count MATCHES "^[0-9]+$" OR NOT time MATCHES "^[0-9]+$")
        return()
    endif()
    if(count GREATER 65535)
        message(FATAL_ERROR "${count} commits do not fit into the extension's version, whose parts go up to 65535: "
            "tag a release")
    endif()
    # string(TIMESTAMP) tells the time SOURCE_DATE_EPOCH names.
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${time})
    string(TIMESTAMP date "%Y%m%d" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
    set(${out} "${version}${separator}${date}.${count}.${hash}" PARENT_SCOPE)
    set(${out}_EXTENSION "${extension_base}.${count}" PARENT_SCOPE)
    set(${out}_TIME "${time}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    hushwell_package_version("${SOURCE_DIR}" "${VERSION}" package_version)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${package_version} ${package_version_EXTENSION}")
endif()
