// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import CorvantisHushwell
import "../../SpecialControls"
import "../../Singletons"

// The pomodoro durations and counts. The sliders follow the pomodoro timer; what the user
// sets is stored when the page is left.
HsSettingsPage {
    id: root

    // A slider was moved to a value other than the timer's.
    property bool isSettingsChanged: false
    // For tests: the sliders, in table order.
    readonly property var sliders: [duration.slider, shortBreak.slider, longBreak.slider, dailyCount.slider, cycleCount.slider]

    function noteMove(slider, timerValue) {
        if (slider.value !== timerValue)
            isSettingsChanged = true
    }

    function leave() {
        if (!isSettingsChanged)
            return
        HsPomodoroManager.savePomodoroSettings(duration.slider.value, shortBreak.slider.value, longBreak.slider.value,
                                             dailyCount.slider.value, cycleCount.slider.value)
        isSettingsChanged = false
    }

    title: qsTr("Pomodoro")
    enabled: shown

    Column {
        width: parent.width
        spacing: HsStyle.spacing

        HsSliderWithLabel {
            id: duration
            text: qsTr("Pomodoro duration")
            unit: qsTr("min.")
            slider.from: 10
            slider.to: 180
            slider.value: HsPomodoroManager.duration
            slider.onMoved: root.noteMove(duration.slider, HsPomodoroManager.duration)
        }

        HsSliderWithLabel {
            id: shortBreak
            text: qsTr("Short break duration")
            unit: qsTr("min.")
            slider.from: 1
            slider.to: 60
            slider.value: HsPomodoroManager.shortBreak
            slider.onMoved: root.noteMove(shortBreak.slider, HsPomodoroManager.shortBreak)
        }

        HsSliderWithLabel {
            id: longBreak
            text: qsTr("Long break duration")
            unit: qsTr("min.")
            slider.from: 10
            slider.to: 120
            slider.value: HsPomodoroManager.longBreak
            slider.onMoved: root.noteMove(longBreak.slider, HsPomodoroManager.longBreak)
        }

        // The per-day slider has an extra 10 px above it.
        Item {
            width: parent.width
            height: dailyCount.height + 10

            HsSliderWithLabel {
                id: dailyCount
                y: 10
                text: qsTr("Number of pomodoro per day")
                unit: qsTr("pcs.")
                slider.from: 2
                slider.to: 50
                slider.value: HsPomodoroManager.dailyCount
                slider.onMoved: root.noteMove(dailyCount.slider, HsPomodoroManager.dailyCount)
            }
        }

        HsSliderWithLabel {
            id: cycleCount
            text: qsTr("Number of pomodoro per round")
            unit: qsTr("pcs.")
            slider.from: 1
            // Lowering the number per day below this one pulls this one down.
            slider.to: dailyCount.slider.value
            slider.value: HsPomodoroManager.cycleCount
            slider.onMoved: root.noteMove(cycleCount.slider, HsPomodoroManager.cycleCount)
        }
    }
}
