// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../../SpecialControls"

// A page of the settings window. The window sets `shown` and calls enter() when the page comes
// into view while the window is visible, and calls leave() before it clears `shown` again; a
// page overrides the calls it has work for.
HsPaneWithTitle {
    // Set by the settings window.
    property bool shown: false

    function enter() {
    }

    function leave() {
    }
}
