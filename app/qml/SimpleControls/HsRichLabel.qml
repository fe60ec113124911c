// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// A label with markup (bold, line breaks), or plain text when `markup` is off. Screen readers get
// the words without the markup.
HsLabel {
    property bool markup: true

    textFormat: markup ? Text.StyledText : Text.AutoText
    Accessible.name: markup ? text.replace(/<br\s*\/?>/gi, " ").replace(/<[^>]*>/g, "").replace(/\s+/g, " ").trim()
                            : text
}
