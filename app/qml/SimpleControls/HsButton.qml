// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import CorvantisHushwell
import "../Singletons"

// A pill-shaped button with a soft shadow image. Derived buttons change the shadow through
// `shadowBorder` (image, margins, borders).
Button {
    id: control

    property int radius: height
    property alias shadowBorder: shadow

    Material.background: flat ? HsStyle.transparent : HsStyle.buttonBackground
    Material.foreground: HsStyle.buttonForeground

    height: HsStyle.smallButtonHeight
    leftPadding: HsStyle.spacing
    rightPadding: HsStyle.spacing
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0

    font.capitalization: Font.MixedCase
    font.weight: HsConfig.isWindows ? Font.Medium : Font.DemiBold

    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    background: Item {
        implicitWidth: 64
        implicitHeight: HsStyle.smallButtonHeight

        Item {
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                radius: control.radius
                color: !control.enabled ? HsStyle.buttonDisable
                                        : control.highlighted ? control.Material.highlightedButtonColor
                                                              : control.Material.buttonColor
            }

            // The ripple clips itself to the rounded shape of the button. (An opacity mask
            // would do the same at the price of the shader compiler's 7 MB of static data, kept
            // all day by a program that waits in the tray.)
            Ripple {
                clipRadius: control.radius
                width: parent.width
                height: parent.height
                pressed: control.pressed
                anchor: control
                // Hover and press; the keyboard focus has a ring of its own, so that the two
                // are told apart.
                active: control.enabled && (control.down || control.hovered)
                color: control.flat && control.highlighted ? control.Material.highlightedRippleColor
                                                          : HsStyle.rippleColor
            }
        }
    }

    HsFocusFrame {
        margin: 3
        radius: Math.min(control.radius, control.height / 2) + margin
        visible: control.visualFocus
    }

    // The shadow, under the face in the background. It is declared outside the background so
    // that derived buttons reach it by its id while the background itself stays deferred.
    BorderImage {
        id: shadow
        parent: control.background
        z: -1
        anchors.fill: parent
        anchors.leftMargin: -3
        anchors.topMargin: -3
        anchors.rightMargin: -5
        anchors.bottomMargin: -5
        visible: control.enabled && !control.flat
        source: "qrc:/icons/ShadowItems/ButtonSmall.png"
        border { left: 18; right: 20; top: 18; bottom: 20 }
        horizontalTileMode: BorderImage.Repeat
        verticalTileMode: BorderImage.Repeat
    }
}
