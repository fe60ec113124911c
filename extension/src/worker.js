// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Chromium's service worker: the background, and the extension's own updates taken as they come.
// Strict mode's policy installs the signed package, whose update manifest Chromium reads a few
// seconds after each start; it holds a newer version back while this worker runs, which with its
// connection to hushwell-server is always, so an upgrade would wait for the next start but one.
import "./background.js";

chrome.runtime.onUpdateAvailable.addListener(() => chrome.runtime.reload());
