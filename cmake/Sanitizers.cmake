# SPDX-FileCopyrightText: 2026 Corvantis
# SPDX-License-Identifier: GPL-3.0-or-later

# -DHUSHWELL_SANITIZE=ON: every target built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Undefined behaviour aborts the process, so a test that meets it fails. Breakpad's handler is left
# out of such a build: it and the sanitizers would fight over the crash signals.
option(HUSHWELL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(HUSHWELL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
