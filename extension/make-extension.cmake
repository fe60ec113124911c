# Writes the loadable extension folders from src/ and identity.json:
#   OUT/chromium, OUT/firefox (unpacked, each with its browser's manifest) and OUT/hushwell-firefox.xpi.
# cmake -DSOURCE=<src> -DIDENTITY=<identity.json> -DVERSION=<x.y.z> -DOUT=<folder> -P make-extension.cmake
foreach(variable SOURCE IDENTITY VERSION OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "make-extension: ${variable} is not set")
    endif()
endforeach()

file(READ ${IDENTITY} identity)
string(JSON key GET "${identity}" chromium key)
string(JSON gecko_id GET "${identity}" firefox id)
file(READ ${SOURCE}/manifest.json common)
string(JSON common SET "${common}" version "\"${VERSION}\"")

# Chromium: a service worker; the key fixes the id of the unpacked extension.
string(JSON chromium SET "${common}" key "\"${key}\"")
string(JSON chromium SET "${chromium}" background "{ \"service_worker\": \"background.js\", \"type\": \"module\" }")
string(JSON chromium SET "${chromium}" minimum_chrome_version "\"120\"")
# Web pages must not learn from the blocked page's address that the extension is installed.
string(JSON chromium SET "${chromium}" web_accessible_resources 0 use_dynamic_url true)

# Firefox: background scripts (no service workers there), the gecko id, and no data collected.
string(JSON firefox SET "${common}" background "{ \"scripts\": [\"background.js\"], \"type\": \"module\" }")
string(JSON firefox SET "${firefox}" browser_specific_settings "{ \"gecko\": { \"id\": \"${gecko_id}\",
    \"strict_min_version\": \"128.0\", \"data_collection_permissions\": { \"required\": [\"none\"] } } }")

foreach(browser chromium firefox)
    file(REMOVE_RECURSE ${OUT}/${browser})
    file(COPY ${SOURCE}/ DESTINATION ${OUT}/${browser} PATTERN manifest.json EXCLUDE)
    file(WRITE ${OUT}/${browser}/manifest.json "${${browser}}\n")
endforeach()

# The package Firefox installs from a file; it keeps it in the profile as <gecko id>.xpi.
file(GLOB_RECURSE packaged RELATIVE ${OUT}/firefox ${OUT}/firefox/*)
list(SORT packaged)
file(REMOVE ${OUT}/hushwell-firefox.xpi)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/hushwell-firefox.xpi --format=zip -- ${packaged}
    WORKING_DIRECTORY ${OUT}/firefox RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "make-extension: packing hushwell-firefox.xpi failed")
endif()
