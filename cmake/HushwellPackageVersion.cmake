# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package's version, which grows with the history so that a package of a later commit
# installs over one of an earlier commit (dpkg --compare-versions orders them):
#   the commit tagged v<version>                      <version>
#   later commits, once v<version> is tagged          <version>+git<date>.<count>.<hash>
#   commits before that tag (or with no tag at all)   <version>~git<date>.<count>.<hash>
# <date> is the commit's date (UTC, YYYYMMDD), <count> the commits since the tag (or in all),
# <hash> the first seven digits of the commit. Without git the version is <version>.
# hushwell_package_version(<checkout> <version> <out>) sets <out>, and <out>_TIME to the commit's
# time in seconds since the epoch (empty for a release). Included by packaging/CMakeLists.txt; also a script for the tests:
#   cmake -DSOURCE_DIR=<checkout> -DVERSION=<version> -P HushwellPackageVersion.cmake
# prints the version.

function(hushwell_package_version source_dir version out)
    set(${out} "${version}" PARENT_SCOPE)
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
        _git(rev-list --count ${tag}..HEAD)
    else()
        set(separator "~git")
        _git(rev-list --count HEAD)
    endif()
    set(count "${_output}")
    _git(log -1 --format=%ct HEAD)
    set(time "${_output}")
    if(NOT count MATCHES "^[0-9]+$" OR NOT time MATCHES "^[0-9]+$")
        return()
    endif()
    # string(TIMESTAMP) tells the time SOURCE_DATE_EPOCH names.
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${time})
    string(TIMESTAMP date "%Y%m%d" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
    set(${out} "${version}${separator}${date}.${count}.${hash}" PARENT_SCOPE)
    set(${out}_TIME "${time}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    hushwell_package_version("${SOURCE_DIR}" "${VERSION}" package_version)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${package_version}")
endif()
