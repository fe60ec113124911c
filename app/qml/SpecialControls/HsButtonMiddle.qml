// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import "../SimpleControls"
import "../Singletons"

HsButton {
    height: HsStyle.mediumButtonHeight

    shadowBorder.source: "qrc:/icons/ShadowItems/Button36.png"
    shadowBorder.anchors.leftMargin: -4
    shadowBorder.anchors.topMargin: -4
    shadowBorder.anchors.rightMargin: -7
    shadowBorder.anchors.bottomMargin: -6
    shadowBorder.border.left: 20
    shadowBorder.border.right: 22
    shadowBorder.border.top: 21
    shadowBorder.border.bottom: 23
}
