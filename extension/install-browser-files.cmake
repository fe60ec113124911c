# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# Lays out the extension where the browsers look for it, at install time (included from the
# install script with the HS_* settings of extension/CMakeLists.txt). HS_PART default: Debian's
# Chromium loads every folder of /usr/share/chromium/extensions, Firefox every package under
# /usr/lib/mozilla/extensions/<its application id>/. HS_PART strict: the browsers' policies.
#
# The browsers read only their fixed system folders. Those are taken under the parent of a prefix
# that ends in /usr (/usr itself, or a tree such as <tree>/usr that is laid over / later), under /
# for other system prefixes (/usr/local, /opt/...), and inside the prefix elsewhere (an install
# into a home folder, which no browser reads). DESTDIR comes on top, as for every install rule.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix MATCHES "^(.*)/usr/?$")
    set(root "${CMAKE_MATCH_1}")
elseif(prefix MATCHES "^/(usr|opt)/")
    set(root "")
else()
    set(root "${prefix}")
    message(STATUS "Browser files under ${prefix}: browsers read them only from the system's own folders")
endif()

# The files written for this install, in a folder of its own: installs of one build may run at once.
string(RANDOM LENGTH 12 ALPHABET "abcdefghijklmnopqrstuvwxyz0123456789" run)
set(staging "${HS_STAGING}/${HS_PART}-${run}")
file(REMOVE_RECURSE "${staging}")

set(firefox_application "{ec8030f7-c20a-464f-9b0e-13a3a9e97384}")
if(HS_PART STREQUAL "default")
    # No other file goes into Chromium's folder: Debian's wrapper passes each entry to Chromium
    # as an extension to load.
    file(INSTALL "${HS_BUILT}/chromium/" DESTINATION "${root}/usr/share/chromium/extensions/hushwell"
        TYPE DIRECTORY)
    file(INSTALL "${HS_BUILT}/hushwell-firefox.xpi"
        DESTINATION "${root}/usr/lib/mozilla/extensions/${firefox_application}" TYPE FILE RENAME "${HS_GECKO_ID}.xpi")
    # Debian's Firefox ESR looks into the system's add-on folders at start only when it was updated
    # or the profile is new: a profile that was there before would not see the package until the
    # next update. Its preference files in /etc/firefox-esr can make it look at each start; ours is
    # a link, which goes with the package (a file of ours in /etc would stay behind as configuration).
    set(prefs "${prefix}/share/hushwell/firefox/hushwell-prefs.js")
    file(WRITE "${staging}/hushwell-prefs.js" "// Installed with Hushwell, whose extension lies in /usr/lib/mozilla/extensions for every profile.
// Firefox looks at start for new add-ons in the scopes named here; 8 is the system's folders.
pref(\"extensions.startupScanScopes\", 8);
")
    file(INSTALL "${staging}/hushwell-prefs.js" DESTINATION "${prefix}/share/hushwell/firefox" TYPE FILE)
    file(MAKE_DIRECTORY "${staging}/link")
    file(CREATE_LINK "${prefs}" "${staging}/link/hushwell.js" SYMBOLIC)
    file(INSTALL "${staging}/link/hushwell.js" DESTINATION "${root}/etc/firefox-esr" TYPE FILE)
    file(REMOVE_RECURSE "${staging}")
    return()
endif()

# Chromium's forced install fetches an update manifest that names the signed package; both lie in
# <prefix>/share/hushwell/chromium and name each other by absolute file address.
set(share "${prefix}/share/hushwell/chromium")
file(WRITE "${staging}/updates.xml" "<?xml version='1.0' encoding='UTF-8'?>
<gupdate xmlns='http://www.google.com/update2/response' protocol='2.0'>
  <app appid='${HS_CHROMIUM_ID}'>
    <updatecheck codebase='file://${share}/hushwell.crx' version='${HS_VERSION}' />
  </app>
</gupdate>
")
# Chromium has no incognito switch for one extension, so incognito windows are switched off, and
# a guest window would run without the extension.
file(WRITE "${staging}/hushwell-policy.json" "{
    \"ExtensionInstallForcelist\": [\"${HS_CHROMIUM_ID};file://${share}/updates.xml\"],
    \"IncognitoModeAvailability\": 1,
    \"BrowserGuestModeEnabled\": false
}
")
# Debian's launcher /usr/bin/chromium loads every folder of /usr/share/chromium/extensions
# unpacked, ours among them, and Chromium refuses an unpacked copy of an extension that its policy
# installs, with a modal "blocked by the administrator" at the first start of a profile. The
# launcher sources each file of /etc/chromium.d, in name order after Debian's own "extensions":
# ours takes the package's unpacked copy out of its --load-extension list again.
file(WRITE "${staging}/chromium-launcher.sh" [=[
# Sourced by Debian's /usr/bin/chromium; installed with hushwell-strict, whose policy installs
# Hushwell's extension: the unpacked copy of it is not loaded beside it.
hushwell_flags=
for hushwell_word in $CHROMIUM_FLAGS; do
    case "$hushwell_word" in
    --load-extension=*)
        hushwell_rest=${hushwell_word#--load-extension=}
        hushwell_list=
        while [ -n "$hushwell_rest" ]; do
            hushwell_item=${hushwell_rest%%,*}
            case "$hushwell_rest" in
            *,*) hushwell_rest=${hushwell_rest#*,} ;;
            *) hushwell_rest= ;;
            esac
            if [ -n "$hushwell_item" ] && [ "$hushwell_item" != /usr/share/chromium/extensions/hushwell ]; then
                hushwell_list=${hushwell_list:+$hushwell_list,}$hushwell_item
            fi
        done
        if [ -n "$hushwell_list" ]; then
            hushwell_flags="$hushwell_flags --load-extension=$hushwell_list"
        fi
        ;;
    /usr/share/chromium/extensions/hushwell | /usr/share/chromium/extensions/hushwell,) ;;
    *) hushwell_flags="$hushwell_flags $hushwell_word" ;;
    esac
done
export CHROMIUM_FLAGS="$hushwell_flags"
unset hushwell_flags hushwell_word hushwell_rest hushwell_list hushwell_item
]=])
# The signed package, written for where it lies: Chromium takes an update of an installed extension
# only from the update manifest named in the extension's own manifest (the policy's address serves
# the first install alone), so the package names the one beside it.
file(READ "${HS_BUILT}/chromium/manifest.json" manifest)
string(JSON manifest SET "${manifest}" update_url "\"file://${share}/updates.xml\"")
file(COPY "${HS_BUILT}/chromium/" DESTINATION "${staging}/crx")
file(WRITE "${staging}/crx/manifest.json" "${manifest}\n")
file(GLOB_RECURSE packaged RELATIVE "${staging}/crx" "${staging}/crx/*")
list(SORT packaged)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${staging}/hushwell-chromium.zip" --format=zip -- ${packaged}
    WORKING_DIRECTORY "${staging}/crx" RESULT_VARIABLE result)
if(result EQUAL 0)
    execute_process(COMMAND "${HS_CRX_TOOL}" "${HS_OPENSSL}" "${HS_SIGNING_KEY}" "${staging}/hushwell-chromium.zip"
        "${staging}/hushwell.crx" RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not sign the Chromium extension with ${HS_SIGNING_KEY}")
endif()
file(INSTALL "${staging}/updates.xml" "${staging}/hushwell-policy.json" "${staging}/chromium-launcher.sh"
    "${staging}/hushwell.crx" DESTINATION "${share}" TYPE FILE)
# Every browser's managed folder holds a link to the one policy file: removing the package
# removes the links (a file of ours in /etc would be kept as changed configuration). A Debian
# package ships no file in /etc/opt, where the browsers from other vendors look: there, as in
# Firefox's one policies file below, the package's maintainer scripts do the work, so a staged
# install (DESTDIR) leaves both to them.
set(staged FALSE)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    set(staged TRUE)
endif()
file(MAKE_DIRECTORY "${staging}/link")
file(CREATE_LINK "${share}/hushwell-policy.json" "${staging}/link/hushwell.json" SYMBOLIC)
foreach(folder IN LISTS HS_CHROMIUM_POLICY_FOLDERS)
    if(NOT staged OR NOT folder MATCHES "^etc/opt/")
        file(INSTALL "${staging}/link/hushwell.json" DESTINATION "${root}/${folder}" TYPE FILE)
    endif()
endforeach()
file(CREATE_LINK "${share}/chromium-launcher.sh" "${staging}/link/hushwell-strict" SYMBOLIC)
file(INSTALL "${staging}/link/hushwell-strict" DESTINATION "${root}/etc/chromium.d" TYPE FILE)

file(REMOVE_RECURSE "${staging}")

# Firefox reads a single policies file, which may be an administrator's: our entry is merged into it.
if(NOT staged)
    set(policies "${root}/etc/firefox/policies/policies.json")
    message(STATUS "Adding Hushwell to ${policies}")
    execute_process(COMMAND "${HS_POLICY_TOOL}" add "${policies}"
        --seed "${root}/usr/lib/firefox-esr/distribution/policies.json" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not add Hushwell to ${policies}")
    endif()
endif()
