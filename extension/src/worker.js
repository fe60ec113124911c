// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Chromium's service worker: the background, and the extension's own updates taken as they come.
// Strict mode's policy installs the signed package; after an upgrade of the package Chromium finds
// the newer one in its update manifest (soon after a start, or at its check every few hours), but
// holds it back while this worker runs, which with its connection to hushwell-server is always: the
// new version would wait for the start after that.
import "./background.js";

chrome.runtime.onUpdateAvailable.addListener(() => chrome.runtime.reload());
