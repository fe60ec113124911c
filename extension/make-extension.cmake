# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the loadable extension folders from src/, the protocol's texts (protocol.js, written by
# hushwell-protocol-js), the build's identities and the extension's version:
#   OUT/chromium, OUT/firefox (unpacked, each with its browser's manifest), OUT/hushwell-firefox.xpi,
#   OUT/hushwell-chromium.zip (the Chromium copy in one archive), and for the tests OUT/identity.json
#   (the ids, the manifest key and the proof of this build) and OUT/package.json.
# cmake -DSOURCE=<src> -DVERSION=<1-4 numbers> -DCHROMIUM_KEY=<base64 DER> -DCHROMIUM_ID=<id> -DGECKO_ID=<id>
#       -DPROOF=<hex> -DPROTOCOL=<protocol.js> -DOUT=<folder> -P make-extension.cmake
foreach(variable SOURCE VERSION CHROMIUM_KEY CHROMIUM_ID GECKO_ID PROOF PROTOCOL OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "make-extension: ${variable} is not set")
    endif()
endforeach()

file(READ ${SOURCE}/manifest.json common)
string(JSON common SET "${common}" version "\"${VERSION}\"")

# Chromium: a service worker (worker.js, the background and the taking of updates); the key fixes
# the id of the unpacked extension.
string(JSON chromium SET "${common}" key "\"${CHROMIUM_KEY}\"")
string(JSON chromium SET "${chromium}" background "{ \"service_worker\": \"worker.js\", \"type\": \"module\" }")
string(JSON chromium SET "${chromium}" minimum_chrome_version "\"120\"")
# Web pages must not learn from the blocked page's address that the extension is installed.
string(JSON chromium SET "${chromium}" web_accessible_resources 0 use_dynamic_url true)

# Firefox: background scripts (no service workers there), the gecko id, and no data collected.
string(JSON firefox SET "${common}" background "{ \"scripts\": [\"background.js\"], \"type\": \"module\" }")
string(JSON firefox SET "${firefox}" browser_specific_settings "{ \"gecko\": { \"id\": \"${GECKO_ID}\",
    \"strict_min_version\": \"128.0\", \"data_collection_permissions\": { \"required\": [\"none\"] } } }")

# Written below, or Chromium's alone.
set(chromium_left_out PATTERN manifest.json EXCLUDE)
set(firefox_left_out PATTERN manifest.json EXCLUDE PATTERN worker.js EXCLUDE)
foreach(browser chromium firefox)
    file(REMOVE_RECURSE ${OUT}/${browser})
    file(COPY ${SOURCE}/ DESTINATION ${OUT}/${browser} ${${browser}_left_out})
    file(WRITE ${OUT}/${browser}/manifest.json "${${browser}}\n")
    # The proof the hello carries to the server. Not web-accessible: no page can read it.
    file(WRITE ${OUT}/${browser}/proof.js "export const PROOF = \"${PROOF}\";\n")
    file(COPY_FILE ${PROTOCOL} ${OUT}/${browser}/protocol.js)
endforeach()

# The packages: Firefox keeps an installed one as <gecko id>.xpi; strict mode's install signs the
# Chromium copy into a .crx of its own (install-browser-files.cmake).
foreach(package firefox:hushwell-firefox.xpi chromium:hushwell-chromium.zip)
    string(REPLACE ":" ";" package "${package}")
    list(GET package 0 browser)
    list(GET package 1 name)
    file(GLOB_RECURSE packaged RELATIVE ${OUT}/${browser} ${OUT}/${browser}/*)
    list(SORT packaged)
    file(REMOVE ${OUT}/${name})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${name} --format=zip -- ${packaged}
        WORKING_DIRECTORY ${OUT}/${browser} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "make-extension: packing ${name} failed")
    endif()
endforeach()

# The Node.js tests import the built modules: this says they are ES modules (not packed or installed).
file(WRITE ${OUT}/package.json "{ \"type\": \"module\" }\n")

file(WRITE ${OUT}/identity.json "{
    \"chromium\": { \"id\": \"${CHROMIUM_ID}\", \"key\": \"${CHROMIUM_KEY}\" },
    \"firefox\": { \"id\": \"${GECKO_ID}\" },
    \"proof\": \"${PROOF}\"
}
")
