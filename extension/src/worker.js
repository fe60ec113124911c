// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Chromium's service worker: the background, and the extension's own updates. After an upgrade of
// the package, strict mode's update manifest names a newer signed package; Chromium reads that
// manifest every few hours and, not always, soon after a start, and holds a newer version back
// while this worker runs, which with its connection to hushwell-server is always. So the worker
// asks at each start (Chromium refuses calls that come too often) and takes the update at once.
import "./background.js";

chrome.runtime.onUpdateAvailable.addListener(() => chrome.runtime.reload());
