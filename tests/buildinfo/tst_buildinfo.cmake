# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# The build-facts step and the package version against a throw-away repository:
#   cmake -DSCRIPT=<HushwellBuildInfo.cmake> -DVERSION_SCRIPT=<HushwellPackageVersion.cmake> -DWORK=<empty folder>
#         -DGIT_EXECUTABLE=<git> -P tst_buildinfo.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
set(repo "${WORK}/repo")
set(header "${WORK}/out/hsbuildinfo.h")
file(MAKE_DIRECTORY "${repo}")
# The work folder lies inside the project's own checkout: git must not find that one.
set(ENV{GIT_CEILING_DIRECTORIES} "${WORK}")

function(git)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_COMMITTER_DATE=${commit_date} GIT_AUTHOR_DATE=${commit_date}
        ${GIT_EXECUTABLE} -c user.name=Test -c user.email=test@example.invalid -c init.defaultBranch=main ${ARGN}
        WORKING_DIRECTORY "${repo}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "git ${ARGN}: ${error}")
    endif()
endfunction()

function(run_step)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${repo} -DOUTPUT=${header} -DGIT_EXECUTABLE=${GIT_EXECUTABLE}
        -P ${SCRIPT} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the build-facts step failed")
    endif()
endfunction()

function(expect_header commit year)
    file(READ "${header}" content)
    if(NOT content MATCHES "#define HS_APP_COMMIT \"${commit}\"" OR NOT content MATCHES "#define HS_APP_YEAR \"${year}\"")
        message(FATAL_ERROR "expected commit ${commit} of ${year}, the header reads:\n${content}")
    endif()
endfunction()

function(head_commit out)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD WORKING_DIRECTORY "${repo}" OUTPUT_VARIABLE head
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(SUBSTRING "${head}" 0 7 short)
    set(${out} "${short}" PARENT_SCOPE)
endfunction()

# The package version of the repository's HEAD; it must be `expected` (a regular expression)
# and order after the version of the last call, as dpkg compares them.
set(last_version "")
function(expect_version expected)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${repo} -DVERSION=1.0.0 -P ${VERSION_SCRIPT}
        OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT version MATCHES "^${expected}$")
        message(FATAL_ERROR "expected the package version ${expected}, got ${version}")
    endif()
    if(last_version)
        execute_process(COMMAND dpkg --compare-versions "${version}" gt "${last_version}" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${version} does not order after ${last_version}")
        endif()
    endif()
    set(last_version "${version}" PARENT_SCOPE)
endfunction()

# Outside a repository: placeholder revision, this year, the plain version.
run_step()
string(TIMESTAMP this_year "%Y")
expect_header("0000000" "${this_year}")
expect_version("1\\.0\\.0")
set(last_version "")

# The first commit: its revision and the year of its date.
set(commit_date "2031-05-04T10:00:00Z")
git(init -q)
file(WRITE "${repo}/a.txt" "one\n")
git(add a.txt)
git(commit -q -m one)
run_step()
head_commit(first)
expect_header("${first}" "2031")
expect_version("1\\.0\\.0~git20310504\\.1\\.${first}")

# Nothing new: the header is left alone, so nothing that includes it is rebuilt.
file(TIMESTAMP "${header}" before "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
run_step()
file(TIMESTAMP "${header}" after "%s")
if(NOT before STREQUAL after)
    message(FATAL_ERROR "an unchanged revision rewrote the header")
endif()

# A later commit, without configuring again: the next build sees it.
set(commit_date "2032-01-02T10:00:00Z")
file(WRITE "${repo}/a.txt" "two\n")
git(commit -q -a -m two)
run_step()
head_commit(second)
if(second STREQUAL first)
    message(FATAL_ERROR "the second commit has the first one's revision")
endif()
expect_header("${second}" "2032")
expect_version("1\\.0\\.0~git20320102\\.2\\.${second}")

# Tagged as the release: its own version, after the snapshots before it; the commits after it
# come after it.
git(tag v1.0.0)
expect_version("1\\.0\\.0")
set(commit_date "2032-01-02T11:00:00Z")
file(WRITE "${repo}/a.txt" "three\n")
git(commit -q -a -m three)
head_commit(third)
expect_version("1\\.0\\.0\\+git20320102\\.1\\.${third}")
set(commit_date "2032-01-02T12:00:00Z")
git(commit -q --allow-empty -m four)
head_commit(fourth)
expect_version("1\\.0\\.0\\+git20320102\\.2\\.${fourth}")
