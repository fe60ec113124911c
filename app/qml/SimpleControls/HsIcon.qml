// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// A square picture drawn at its own size: `size` sets both the item's size and the size the
// source is rendered at, so that an SVG stays sharp.
HsImage {
    required property int size

    width: size
    height: size
    sourceSize.width: size
    sourceSize.height: size
}
