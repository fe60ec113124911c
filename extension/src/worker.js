// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Chromium's service worker: the background, and the extension's own updates taken as they come.
// After an upgrade of the package, strict mode's update manifest names a newer signed package,
// which Chromium finds soon after its next start (or at its check every few hours) but holds back
// while this worker runs, which with its connection to hushwell-server is always: the new version
// would wait for the start after that.
import "./background.js";

chrome.runtime.onUpdateAvailable.addListener(() => chrome.runtime.reload());
