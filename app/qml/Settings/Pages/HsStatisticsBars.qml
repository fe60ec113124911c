// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import "../../SimpleControls"
import "../../Singletons"

// One bar per day of the Statistics page, its height the day's share of the highest day, with
// the day's short name below. Each bar is in the accessibility tree under its day's name and
// figure ("Monday: 3 h 20 min"). Above the bars, when `valueKey` names one, each day's figure.
Item {
    id: root

    // The days of HsStatistics.figures.
    property var days: []
    // What the bars show: the day's number (`key`), its accessible name (`nameKey`) and, above
    // the bar, its text (`valueKey`, none when empty).
    property string key
    property string nameKey
    property string valueKey
    // The height of the highest bar stands for this.
    property real maxValue: 1
    // Only every n-th day is named below its bar (today always is).
    property int labelEvery: 1
    property int barsHeight: 100

    readonly property real slot: root.days.length > 0 ? root.width / root.days.length : root.width
    readonly property int labelHeight: 18
    readonly property int valueHeight: root.valueKey !== "" ? 18 : 0

    height: root.valueHeight + root.barsHeight + root.labelHeight

    // The baseline.
    Rectangle {
        y: root.valueHeight + root.barsHeight
        width: root.width
        height: 1
        color: HsStyle.delegateUnderline
    }

    Repeater {
        model: root.days

        Item {
            id: day

            required property var modelData
            required property int index
            readonly property real value: day.modelData[root.key]

            x: day.index * root.slot
            width: root.slot
            height: root.height

            Accessible.role: Accessible.StaticText
            Accessible.name: day.modelData[root.nameKey]

            HsLabel {
                visible: root.valueKey !== "" && day.value > 0
                width: parent.width
                height: root.valueHeight
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.pixelSize: HsStyle.xSmallFontSize
                text: root.valueKey !== "" ? day.modelData[root.valueKey] : ""
                Accessible.ignored: true
            }

            Rectangle {
                readonly property real share: root.maxValue > 0 ? Math.min(1, day.value / root.maxValue) : 0

                anchors.horizontalCenter: parent.horizontalCenter
                y: root.valueHeight + root.barsHeight - height
                width: Math.max(2, Math.min(36, root.slot * 0.6))
                // A day with a little still shows a sliver.
                height: day.value > 0 ? Math.max(2, share * root.barsHeight) : 0
                radius: Math.min(3, width / 2)
                color: HsStyle.accent
                opacity: day.modelData.today ? 1 : 0.7
            }

            HsLabel {
                y: root.valueHeight + root.barsHeight + 2
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: HsStyle.xSmallFontSize
                demiBold: day.modelData.today
                opacity: day.modelData.future ? 0.5 : 0.8
                visible: day.modelData.today || day.index % root.labelEvery === 0
                text: day.modelData.label
                Accessible.ignored: true
            }
        }
    }
}
