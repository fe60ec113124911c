// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import "../Singletons"

TextField {
    selectByMouse: true
    // Dark on the accent: the style's white on it hardly reads.
    selectionColor: HsStyle.accent
    selectedTextColor: HsStyle.buttonForeground
}
