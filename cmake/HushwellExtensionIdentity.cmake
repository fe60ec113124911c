# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# The browser extension's identities. The gecko id is fixed in extension/identity.json; the
# Chromium id follows from the key that signs the packed extension, so one key gives one id to
# the manifest's `key`, the packed extension, its update manifest, the policy files, the server's
# accepted origin and the GUI's detection alike. Sets:
#   HUSHWELL_EXTENSION_SIGNING_KEY_FILE the private key (PEM) the build signs with
#   HUSHWELL_CHROMIUM_EXTENSION_KEY    its public half, base64 DER, as a manifest's `key`
#   HUSHWELL_CHROMIUM_EXTENSION_ID     the id Chromium derives from that public key
#   HUSHWELL_FIREFOX_EXTENSION_ID      the gecko id
#   HUSHWELL_EXTENSION_PROOF           what our extension's hello carries to show the server it is ours
#   HUSHWELL_OPENSSL                   Debian's openssl program, which does the key work
set(HUSHWELL_EXTENSION_IDENTITY_FILE ${CMAKE_CURRENT_LIST_DIR}/../extension/identity.json)
cmake_path(NORMAL_PATH HUSHWELL_EXTENSION_IDENTITY_FILE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HUSHWELL_EXTENSION_IDENTITY_FILE})

file(READ ${HUSHWELL_EXTENSION_IDENTITY_FILE} _identity)
string(JSON HUSHWELL_FIREFOX_EXTENSION_ID GET "${_identity}" firefox id)
unset(_identity)
if(NOT HUSHWELL_FIREFOX_EXTENSION_ID MATCHES "^({[0-9a-fA-F-]+}|[A-Za-z0-9._+-]*@[A-Za-z0-9._-]+)$")
    message(FATAL_ERROR "${HUSHWELL_EXTENSION_IDENTITY_FILE}: firefox id is not a gecko id")
endif()

find_program(HUSHWELL_OPENSSL openssl REQUIRED)
set(HUSHWELL_EXTENSION_SIGNING_KEY "" CACHE FILEPATH
    "RSA private key (PEM) that signs the Chromium extension and so fixes its id; a release key the packager keeps, \
never committed. Empty: the key of this user's builds (made once in $XDG_DATA_HOME/hushwell-build)")

set(_key_folder ${CMAKE_BINARY_DIR}/extension-key)
file(MAKE_DIRECTORY ${_key_folder})
if(HUSHWELL_EXTENSION_SIGNING_KEY)
    set(_key ${HUSHWELL_EXTENSION_SIGNING_KEY})
    if(NOT EXISTS ${_key})
        message(FATAL_ERROR "HUSHWELL_EXTENSION_SIGNING_KEY: no file ${_key}")
    endif()
else()
    # One key for every build of this user on this machine, so that a package built in a new
    # folder installs over the last one with the same id, and the browsers keep the extension.
    if(IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
        set(_user_folder "$ENV{XDG_DATA_HOME}/hushwell-build")
    elseif(IS_ABSOLUTE "$ENV{HOME}")
        set(_user_folder "$ENV{HOME}/.local/share/hushwell-build")
    else()
        message(FATAL_ERROR "Neither XDG_DATA_HOME nor HOME names a folder for the extension's signing key; "
            "give one with -DHUSHWELL_EXTENSION_SIGNING_KEY=<file.pem>")
    endif()
    set(_key ${_user_folder}/extension-signing-key.pem)
    if(NOT EXISTS ${_key})
        file(MAKE_DIRECTORY ${_user_folder})
        file(CHMOD ${_user_folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
        # Builds configured at once make the key once.
        file(LOCK ${_user_folder}/extension-signing-key.lock GUARD FILE)
    endif()
    if(NOT EXISTS ${_key})
        # A build folder from before keeps its id: its key becomes the user's.
        if(EXISTS ${_key_folder}/signing-key.pem)
            message(STATUS "Keeping the extension's signing key of this build folder as ${_key}")
            file(COPY_FILE ${_key_folder}/signing-key.pem ${_key}.part)
        else()
            message(STATUS "Making the extension's signing key ${_key}")
            execute_process(COMMAND ${HUSHWELL_OPENSSL} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048
                    -out ${_key}.part
                RESULT_VARIABLE _result ERROR_VARIABLE _error)
            if(NOT _result EQUAL 0)
                message(FATAL_ERROR "openssl could not make a key: ${_error}")
            endif()
        endif()
        file(CHMOD ${_key}.part PERMISSIONS OWNER_READ OWNER_WRITE)
        file(RENAME ${_key}.part ${_key})
    endif()
    # Released with the file that took it (GUARD FILE) when it was taken.
    unset(_user_folder)
endif()
set(HUSHWELL_EXTENSION_SIGNING_KEY_FILE ${_key})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_key})

# The public half in DER form: the manifest's `key` is its base64, the id the first 16 bytes of
# its SHA-256 with each hex digit 0-f written as a letter a-p.
set(_public ${_key_folder}/public-key.der)
execute_process(COMMAND ${HUSHWELL_OPENSSL} pkey -in ${_key} -pubout -outform DER -out ${_public}
    RESULT_VARIABLE _result ERROR_VARIABLE _error)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "openssl could not read the signing key ${_key}: ${_error}")
endif()
execute_process(COMMAND ${HUSHWELL_OPENSSL} pkey -pubin -inform DER -in ${_public} -noout -text
    OUTPUT_VARIABLE _text RESULT_VARIABLE _result)
if(NOT _result EQUAL 0 OR NOT _text MATCHES "Public-Key: \\(([0-9]+) bit\\)" OR NOT _text MATCHES "Modulus")
    message(FATAL_ERROR "${_key} is not an RSA key; Chromium signs its packed extensions with RSA")
endif()
execute_process(COMMAND ${HUSHWELL_OPENSSL} base64 -A -in ${_public}
    OUTPUT_VARIABLE HUSHWELL_CHROMIUM_EXTENSION_KEY OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

file(SHA256 ${_public} _hash)
string(SUBSTRING "${_hash}" 0 32 _hash)
set(HUSHWELL_CHROMIUM_EXTENSION_ID "")
foreach(_i RANGE 31)
    string(SUBSTRING "${_hash}" ${_i} 1 _digit)
    string(FIND "0123456789abcdef" "${_digit}" _value)
    string(SUBSTRING "abcdefghijklmnop" ${_value} 1 _letter)
    string(APPEND HUSHWELL_CHROMIUM_EXTENSION_ID "${_letter}")
endforeach()
message(STATUS "Chromium extension id: ${HUSHWELL_CHROMIUM_EXTENSION_ID}")

# The proof lies in the extension's files, which neither web pages nor other extensions can read,
# and is compiled into the server. It follows from the private key and the version: each build
# folder (with a key of its own) and each release has its own, and the same sources and key give
# the same package again.
file(READ ${_key} _pem)
string(SHA256 HUSHWELL_EXTENSION_PROOF "Hushwell extension proof ${PROJECT_VERSION}\n${_pem}")
unset(_key_folder)
unset(_pem)
unset(_key)
unset(_public)
unset(_text)
unset(_hash)
unset(_result)
unset(_error)
unset(_i)
unset(_digit)
unset(_value)
unset(_letter)
