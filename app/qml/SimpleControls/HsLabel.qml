// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls
import "../Singletons"

Label {
    property bool demiBold: false

    font.pixelSize: HsStyle.smallFontSize
    font.weight: demiBold ? Font.DemiBold : Font.Normal
    color: HsStyle.label
}
