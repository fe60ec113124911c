# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# The build-facts step against a throw-away repository:
#   cmake -DSCRIPT=<HushwellBuildInfo.cmake> -DWORK=<empty folder> -DGIT_EXECUTABLE=<git> -P tst_buildinfo.cmake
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

# Outside a repository: placeholder revision, this year.
run_step()
string(TIMESTAMP this_year "%Y")
expect_header("0000000" "${this_year}")

# The first commit: its revision and the year of its date.
set(commit_date "2031-05-04T10:00:00Z")
git(init -q)
file(WRITE "${repo}/a.txt" "one\n")
git(add a.txt)
git(commit -q -m one)
run_step()
head_commit(first)
expect_header("${first}" "2031")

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
