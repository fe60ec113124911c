// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton
import QtQuick
import CorvantisHushwell

// Every size, font size and colour of the screens. The theme colours follow HsConfig.nightMode,
// so all windows switch theme together.
QtObject {
    id: style

    readonly property bool nightMode: HsConfig.nightMode !== 0

    // Spacing: the suffix gives the factor of `spacing`.
    readonly property int spacing: 20
    readonly property int spacing200: 40
    readonly property int spacing150: 30
    readonly property int spacing125: 25
    readonly property int spacing075: 15
    readonly property int spacing050: 10
    readonly property int spacing025: 5

    readonly property int xSmallFontSize: 12
    readonly property int smallFontSize: 14
    readonly property int mediumFontSize: 16
    readonly property int largeFontSize: 18
    readonly property int xLargeFontSize: 24
    readonly property int xxLargeFontSize: 36
    readonly property int xxxLargeFontSize: 72

    // Texts that step back (captions, hints, descriptions), and large ones (unit labels) that step
    // back further; both still read at 4.5:1 and 3:1 on every background of the screens.
    readonly property real secondaryTextOpacity: 0.8
    readonly property real largeSecondaryTextOpacity: 0.6

    readonly property int smallButtonHeight: 30
    readonly property int mediumButtonHeight: 36
    readonly property int largeButtonHeight: 92

    // Base colours, the same in both themes.
    readonly property color darkGray: "#424242"
    readonly property color darkGray2: "#4E4E4E"
    readonly property color gray: "#C1C1C1"
    readonly property color lightGray: "#F6F6F6"
    readonly property color settingsGray: "#FDFDFD"
    readonly property color yellow: "#FFCC00"
    readonly property color black: "#121317"
    readonly property color darkBlue: "#2E2F40"
    readonly property color blue: "#333447"
    readonly property color lightGreen: "#73D216"
    readonly property color red: "#EA4E19"
    readonly property color brightRed: "#FF3404"
    readonly property color white: "#FFFFFF"
    readonly property color transparent: "transparent"

    // Theme colours.
    readonly property color label: nightMode ? white : darkGray
    readonly property color buttonBackground: nightMode ? yellow : lightGreen
    // Dark on the green as on the yellow: white on the green reads at 1.9:1 only.
    readonly property color buttonForeground: black
    readonly property color buttonDisable: nightMode ? withAlpha(yellow, 0.3) : withAlpha(darkGray, 0.1)
    readonly property color paneBackground: nightMode ? darkBlue : white
    readonly property color lightPaneBackground: nightMode ? blue : white
    readonly property color settingsBackground: nightMode ? darkBlue : settingsGray
    readonly property color sliderAccent: nightMode ? yellow : lightGreen
    readonly property color sliderForeground: nightMode ? withAlpha(black, 0.2) : withAlpha(darkGray, 0.05)
    readonly property color menuButtonPressed: nightMode ? "#3F4056" : lightGray
    readonly property color menuButtonFocus: withAlpha(menuButtonPressed, 0.75)
    readonly property color menuButtonHover: withAlpha(menuButtonPressed, 0.5)
    readonly property color errorPopupBackground: nightMode ? blue : white
    readonly property color labelBlockTimer: nightMode ? brightRed : red
    readonly property color accent: nightMode ? yellow : lightGreen
    // The accent where it is text on a pane (selected days, links, the wait's digits): the light
    // theme's green is too pale on white for that, so there it is a darker green of the same hue.
    readonly property color accentText: nightMode ? yellow : "#3D7A0B"
    // Rings around the control that holds the keyboard focus.
    readonly property color focusRing: accentText
    // Small red texts (a wrong address, a warning); the block's big digits keep labelBlockTimer.
    readonly property color errorText: nightMode ? "#FF7A5F" : "#C93A0C"
    // "Extension connected": green in both themes.
    readonly property color connectedText: nightMode ? lightGreen : accentText
    readonly property color borderColor: nightMode ? darkGray2 : lightGray
    readonly property color alternativeButtonColor: gray
    readonly property color comboBoxBackground: nightMode ? blue : white
    readonly property color comboBoxSelected: nightMode ? "#3F4056" : lightGray
    readonly property color comboBoxUnderline: nightMode ? darkBlue : lightGray
    readonly property color delegateUnderline: nightMode ? darkGray2 : withAlpha(darkGray, 0.05)
    readonly property color switchOff: gray
    readonly property color switchTrack: withAlpha(accent, 0.2)
    readonly property color overlayColor: nightMode ? darkBlue : white
    readonly property color toastBackgroundColor: nightMode ? white : "#6E6E6E"
    readonly property color toastTextColor: nightMode ? blue : white
    readonly property color unselectedDayColor: nightMode ? "#B3B3B3" : "#757575"
    readonly property color rippleColor: withAlpha(darkGray, 0.5)
    readonly property color toolTipBackgroundColor: nightMode ? darkGray : black
    readonly property color snackbarBackgroundColor: nightMode ? darkGray : black
    readonly property color clickableLabelHoverColor: accent
    readonly property color clickableLabelColor: tintWithWhite(clickableLabelHoverColor, 0.4)
    readonly property color errorRowHighlightColor: nightMode ? red : brightRed
    // A lighter violet on the night theme's highlight, where #9933FF fell below 3:1.
    readonly property color clickedLink: nightMode ? "#CC99FF" : "#9933FF"
    // The dim behind a modal popup: darker than the window in either theme (Material's own dim
    // washes the night theme out to light grey).
    readonly property color modalDim: withAlpha(black, nightMode ? 0.6 : 0.5)
    readonly property color whiteDisabled: "#939393"
    readonly property color blackDisabled: "#9b906f"
    readonly property color switchHover: withAlpha(accent, nightMode ? 0.5 : 0.45)
    readonly property color switchDisableHover: withAlpha(gray, 0.7)

    // The colour with its hue, saturation and lightness kept and the given alpha. A fully
    // transparent colour stays as it is.
    function withAlpha(color, alpha) {
        const c = Qt.tint(color, "transparent")
        if (c.a === 0)
            return c
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // Each channel moved towards white: (1 - amount) x channel + amount x 255.
    function tintWithWhite(color, amount) {
        const c = Qt.tint(color, "transparent")
        function mix(channel) {
            return Math.round((1 - amount) * channel * 255 + amount * 255) / 255
        }
        return Qt.rgba(mix(c.r), mix(c.g), mix(c.b), c.a)
    }
}
