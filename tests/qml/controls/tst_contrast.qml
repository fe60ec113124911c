// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "qrc:/qml/Singletons"

// Every text colour of the screens against every background it is drawn on, in both themes:
// 4.5:1 at least, 3:1 for large text (24 px and more) and for the focus ring. Disabled controls
// are left out, as their faintness is what tells they are off.
TestCase {
    name: "Contrast"

    // Text colour, the opacity it is drawn at (a name of HsStyle, or 1), the background and,
    // where that is translucent, what lies under it.
    readonly property var pairs: [
        // The main window.
        { text: "label", on: "paneBackground" },
        { text: "label", opacity: "secondaryTextOpacity", on: "paneBackground" },
        { text: "label", opacity: "largeSecondaryTextOpacity", on: "paneBackground", large: true },
        { text: "labelBlockTimer", on: "paneBackground", large: true },
        { text: "accentText", on: "paneBackground", large: true },
        { text: "errorText", on: "paneBackground" },
        { text: "buttonForeground", on: "buttonBackground" },
        { text: "buttonForeground", on: "rippleColor", under: "buttonBackground" },
        { text: "buttonForeground", on: "alternativeButtonColor" },
        { text: "buttonForeground", on: "rippleColor", under: "alternativeButtonColor" },
        // The today popup, and text selected in a field.
        { text: "buttonForeground", on: "accent" },
        { text: "buttonForeground", opacity: "secondaryTextOpacity", on: "accent" },
        { text: "white", on: "toolTipBackgroundColor" },
        // The settings window: the menu, the cards, the chosen mode's row.
        { text: "label", on: "settingsBackground" },
        { text: "label", on: "menuButtonHover", under: "settingsBackground" },
        { text: "label", on: "menuButtonFocus", under: "settingsBackground" },
        { text: "label", on: "menuButtonPressed" },
        { text: "label", on: "lightPaneBackground" },
        { text: "label", opacity: "secondaryTextOpacity", on: "lightPaneBackground" },
        { text: "label", opacity: "secondaryTextOpacity", on: "menuButtonPressed" },
        { text: "accentText", on: "lightPaneBackground" },
        { text: "accentText", on: "menuButtonPressed" },
        { text: "clickedLink", on: "menuButtonPressed" },
        { text: "clickedLink", on: "lightPaneBackground" },
        { text: "unselectedDayColor", on: "lightPaneBackground" },
        { text: "errorText", on: "lightPaneBackground" },
        { text: "connectedText", on: "lightPaneBackground" },
        { text: "label", on: "comboBoxSelected" },
        { text: "label", on: "comboBoxBackground" },
        { text: "label", on: "errorPopupBackground" },
        { text: "label", opacity: "secondaryTextOpacity", on: "errorPopupBackground" },
        // Feedback.
        { text: "toastTextColor", on: "toastBackgroundColor" },
        { text: "white", on: "snackbarBackgroundColor" },
        { text: "clickableLabelColor", on: "snackbarBackgroundColor" },
        { text: "clickableLabelHoverColor", on: "snackbarBackgroundColor" },
        // The focus ring, beside the controls on every background.
        { text: "focusRing", on: "paneBackground", large: true },
        { text: "focusRing", on: "lightPaneBackground", large: true },
        { text: "focusRing", on: "settingsBackground", large: true },
        { text: "focusRing", on: "menuButtonPressed", large: true },
        { text: "focusRing", on: "errorPopupBackground", large: true },
        { text: "focusRing", on: "snackbarBackgroundColor", large: true },
    ]

    // A colour laid over an opaque one at `alpha`.
    function over(top, bottom, alpha) {
        return Qt.rgba(top.r * alpha + bottom.r * (1 - alpha), top.g * alpha + bottom.g * (1 - alpha),
                       top.b * alpha + bottom.b * (1 - alpha), 1)
    }

    function luminance(color) {
        const linear = c => c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
        return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b)
    }

    function ratio(a, b) {
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    function cleanup() {
        HsConfig.nightMode = 0
    }

    function test_ratio_data() {
        const rows = []
        for (const theme of [{ name: "light", nightMode: 0 }, { name: "night", nightMode: 1 }]) {
            for (const pair of pairs) {
                const opacity = pair.opacity ? " at " + pair.opacity : ""
                const under = pair.under ? " over " + pair.under : ""
                rows.push(Object.assign({ tag: theme.name + ": " + pair.text + opacity + " on " + pair.on + under,
                                          nightMode: theme.nightMode }, pair))
            }
        }
        return rows
    }

    function test_ratio(data) {
        HsConfig.nightMode = data.nightMode
        let background = HsStyle[data.on]
        if (background.a < 1) {
            verify(data.under, data.on + " is translucent: say what lies under it")
            background = over(background, HsStyle[data.under], background.a)
        }
        verify(background.a === 1, data.on + " is not opaque")
        const text = HsStyle[data.text]
        const opacity = data.opacity ? HsStyle[data.opacity] : 1
        verify(opacity > 0 && opacity <= 1, "opacity " + data.opacity)
        const drawn = over(text, background, text.a * opacity)
        const needed = data.large ? 3 : 4.5
        const got = ratio(drawn, background)
        verify(got >= needed, "%1 on %2: %3:1, below %4:1".arg(drawn).arg(background).arg(got.toFixed(2)).arg(needed))
    }

    // The sums themselves, against published ratios.
    function test_known_ratios_data() {
        return [
            { tag: "black on white", a: "#000000", b: "#ffffff", ratio: 21 },
            { tag: "white on the green", a: "#ffffff", b: "#73d216", ratio: 1.92 },
            { tag: "#767676 on white", a: "#767676", b: "#ffffff", ratio: 4.54 },
        ]
    }
    function test_known_ratios(data) {
        fuzzyCompare(ratio(Qt.color(data.a), Qt.color(data.b)), data.ratio, 0.01)
    }
}
