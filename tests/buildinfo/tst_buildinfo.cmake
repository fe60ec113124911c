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

# The package and extension versions of the repository's HEAD for the project's `version`: they
# must be `package` (a regular expression) and `extension`, and order after those of the last call,
# as dpkg compares package versions and the browsers extension versions (one to four numbers of
# 0-65535, compared part by part as CMake compares versions).
set(last_package "")
set(last_extension "")
function(expect_version version package extension)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${repo} -DVERSION=${version} -P ${VERSION_SCRIPT}
        OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT output MATCHES "^${package} ${extension}$")
        message(FATAL_ERROR "expected the package version ${package} and the extension's ${extension}, got ${output}")
    endif()
    string(REPLACE " " ";" output "${output}")
    list(GET output 0 got_package)
    string(REPLACE "." ";" parts "${extension}")
    list(LENGTH parts count)
    foreach(part IN LISTS parts)
        if(part GREATER 65535 OR count GREATER 4)
            message(FATAL_ERROR "the browsers take no extension version ${extension}")
        endif()
    endforeach()
    if(last_package)
        execute_process(COMMAND dpkg --compare-versions "${got_package}" gt "${last_package}" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${got_package} does not order after ${last_package}")
        endif()
        if(NOT extension VERSION_GREATER last_extension)
            message(FATAL_ERROR "the extension's ${extension} does not order after ${last_extension}")
        endif()
    endif()
    set(last_package "${got_package}" PARENT_SCOPE)
    set(last_extension "${extension}" PARENT_SCOPE)
endfunction()

# Outside a repository: placeholder revision, this year, the plain version.
run_step()
string(TIMESTAMP this_year "%Y")
expect_header("0000000" "${this_year}")
expect_version(1.0.0 "1\\.0\\.0" 1.0.0)
set(last_package "")
set(last_extension "")

# The first commit: its revision and the year of its date. Before the release's tag the
# extension's version lies below the release's.
set(commit_date "2031-05-04T10:00:00Z")
git(init -q)
file(WRITE "${repo}/a.txt" "one\n")
git(add a.txt)
git(commit -q -m one)
run_step()
head_commit(first)
expect_header("${first}" "2031")
expect_version(1.0.0 "1\\.0\\.0~git20310504\\.1\\.${first}" 0.65535.65535.1)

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
expect_version(1.0.0 "1\\.0\\.0~git20320102\\.2\\.${second}" 0.65535.65535.2)

# Tagged as the release: its own version, after the snapshots before it; the commits after it
# come after it.
git(tag v1.0.0)
expect_version(1.0.0 "1\\.0\\.0" 1.0.0)
set(commit_date "2032-01-02T11:00:00Z")
file(WRITE "${repo}/a.txt" "three\n")
git(commit -q -a -m three)
head_commit(third)
expect_version(1.0.0 "1\\.0\\.0\\+git20320102\\.1\\.${third}" 1.0.0.1)
set(commit_date "2032-01-02T12:00:00Z")
git(commit -q --allow-empty -m four)
head_commit(fourth)
expect_version(1.0.0 "1\\.0\\.0\\+git20320102\\.2\\.${fourth}" 1.0.0.2)

# The next release's version, before and after its tag; then a minor and a major version
# further (the version below such a one ends in 65535).
set(commit_date "2032-01-03T10:00:00Z")
git(commit -q --allow-empty -m five)
head_commit(fifth)
expect_version(1.0.1 "1\\.0\\.1~git20320103\\.5\\.${fifth}" 1.0.0.5)
git(tag v1.0.1)
expect_version(1.0.1 "1\\.0\\.1" 1.0.1)
set(commit_date "2032-01-04T10:00:00Z")
git(commit -q --allow-empty -m six)
head_commit(sixth)
expect_version(1.1.0 "1\\.1\\.0~git20320104\\.6\\.${sixth}" 1.0.65535.6)
expect_version(2.0.0 "2\\.0\\.0~git20320104\\.6\\.${sixth}" 1.65535.65535.6)

# A version the browsers could not take is refused.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${repo} -DVERSION=1.70000.0 -P ${VERSION_SCRIPT}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
    message(FATAL_ERROR "the version 1.70000.0 was taken")
endif()
