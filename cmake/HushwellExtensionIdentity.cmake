# The browser extension's fixed identities, from the one file that the extension's manifests are
# also built from: HUSHWELL_CHROMIUM_EXTENSION_ID, HUSHWELL_CHROMIUM_EXTENSION_KEY and
# HUSHWELL_FIREFOX_EXTENSION_ID.
set(HUSHWELL_EXTENSION_IDENTITY_FILE ${CMAKE_CURRENT_LIST_DIR}/../extension/identity.json)
cmake_path(NORMAL_PATH HUSHWELL_EXTENSION_IDENTITY_FILE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HUSHWELL_EXTENSION_IDENTITY_FILE})

file(READ ${HUSHWELL_EXTENSION_IDENTITY_FILE} _identity)
string(JSON HUSHWELL_CHROMIUM_EXTENSION_ID GET "${_identity}" chromium id)
string(JSON HUSHWELL_CHROMIUM_EXTENSION_KEY GET "${_identity}" chromium key)
string(JSON HUSHWELL_FIREFOX_EXTENSION_ID GET "${_identity}" firefox id)
unset(_identity)

# Chromium ids are 32 letters a to p; a gecko id is a braced UUID or name@domain.
if(NOT HUSHWELL_CHROMIUM_EXTENSION_ID MATCHES "^[a-p]+$")
    message(FATAL_ERROR "${HUSHWELL_EXTENSION_IDENTITY_FILE}: chromium id is not an extension id")
endif()
string(LENGTH "${HUSHWELL_CHROMIUM_EXTENSION_ID}" _length)
if(NOT _length EQUAL 32)
    message(FATAL_ERROR "${HUSHWELL_EXTENSION_IDENTITY_FILE}: chromium id is not 32 letters long")
endif()
unset(_length)
if(NOT HUSHWELL_FIREFOX_EXTENSION_ID MATCHES "^({[0-9a-fA-F-]+}|[A-Za-z0-9._+-]*@[A-Za-z0-9._-]+)$")
    message(FATAL_ERROR "${HUSHWELL_EXTENSION_IDENTITY_FILE}: firefox id is not a gecko id")
endif()
