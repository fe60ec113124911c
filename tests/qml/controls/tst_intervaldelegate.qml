// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import CorvantisHushwell
import "qrc:/qml/SpecialControls"

Item {
    id: scene
    width: 500
    height: 200

    ListModel {
        id: intervals
    }

    ListView {
        id: list

        property var highlightRows: []
        property int createdCount: 0
        property int changedCount: 0
        property int removedCount: 0

        anchors.fill: parent
        model: intervals
        delegate: HsIntervalDelegate {
            onCreated: list.createdCount += 1
            onChanged: list.changedCount += 1
            onRemoved: list.removedCount += 1
        }
    }

    TestCase {
        name: "HsIntervalDelegate"
        when: windowShown

        function init() {
            intervals.clear()
            list.highlightRows = []
            list.createdCount = 0
            list.changedCount = 0
            list.removedCount = 0
            intervals.append({ start: 9 * 3600, end: 10 * 3600, days: "12" })
            tryCompare(list, "createdCount", 1)
        }

        function row() {
            return list.itemAtIndex(0)
        }

        function test_building_is_not_a_change() {
            compare(list.changedCount, 0)
            compare(row().startTime, 9 * 60)
            compare(row().endTime, 10 * 60)
            compare(row().days, "12")
        }

        function test_end_never_below_start_plus_five() {
            const start = findChild(row(), "startBox")
            start.value = 10 * 60
            compare(row().endTime, 10 * 60 + 5)
            compare(intervals.get(0).start, 10 * 3600)
            compare(intervals.get(0).end, (10 * 60 + 5) * 60)
            const end = findChild(row(), "endBox")
            end.decrease()
            compare(end.value, 10 * 60 + 5)
        }

        function test_start_stops_at_23_55() {
            const start = findChild(row(), "startBox")
            start.value = 23 * 60 + 50
            start.increase()
            compare(start.value, 23 * 60 + 55)
            start.increase()
            compare(start.value, 23 * 60 + 55)
            const end = findChild(row(), "endBox")
            end.increase()
            compare(end.value, 24 * 60)
        }

        function test_edits_write_the_row_and_announce_it() {
            findChild(row(), "endBox").increase()
            compare(intervals.get(0).end, (10 * 60 + 5) * 60)
            compare(list.changedCount, 1)
            findChild(row(), "daySelector").toggleDay(5)
            compare(intervals.get(0).days, "125")
            compare(list.changedCount, 2)
        }

        function test_model_changes_reach_the_row() {
            intervals.setProperty(0, "start", 8 * 3600)
            compare(row().startTime, 8 * 60)
            intervals.setProperty(0, "days", "7")
            compare(row().days, "7")
        }

        function test_remove_button() {
            const button = findChild(row(), "removeButton")
            mouseClick(button)
            compare(list.removedCount, 1)
            compare(list.changedCount, 1)
        }

        // Typed digit by digit into the start or the end box of a row that holds `from`-`to`; a
        // typed hour alone is left by Escape. An end typed before the start's five minutes moves
        // the start down, as a later start moves the end up.
        function test_typed_times_data() {
            const hm = (h, m) => h * 60 + m
            return [
                { tag: "end 23:56 of 23:55-24:00", from: hm(23, 55), to: hm(24, 0), box: "endBox", keys: "2356",
                  start: hm(23, 51), end: hm(23, 56) },
                { tag: "end 23:59 of 23:55-24:00", from: hm(23, 55), to: hm(24, 0), box: "endBox", keys: "2359",
                  start: hm(23, 54), end: hm(23, 59) },
                { tag: "end 23:58 of 09:00-24:00", from: hm(9, 0), to: hm(24, 0), box: "endBox", keys: "2358",
                  start: hm(9, 0), end: hm(23, 58) },
                { tag: "end 24:00 of 09:00-10:00", from: hm(9, 0), to: hm(10, 0), box: "endBox", keys: "2400",
                  start: hm(9, 0), end: hm(24, 0) },
                { tag: "end 09:30 of 09:00-10:00 keeps the start", from: hm(9, 0), to: hm(10, 0), box: "endBox",
                  keys: "0930", start: hm(9, 0), end: hm(9, 30) },
                { tag: "end 09:03 of 09:00-10:00", from: hm(9, 0), to: hm(10, 0), box: "endBox", keys: "0903",
                  start: hm(8, 58), end: hm(9, 3) },
                { tag: "end 00:03 stops at 00:05", from: hm(9, 0), to: hm(10, 0), box: "endBox", keys: "0003",
                  start: 0, end: 5 },
                { tag: "end hour 23 alone of 23:55-24:00", from: hm(23, 55), to: hm(24, 0), box: "endBox", keys: "23",
                  start: hm(22, 55), end: hm(23, 0) },
                { tag: "start 07:45 of 09:00-10:00", from: hm(9, 0), to: hm(10, 0), box: "startBox", keys: "0745",
                  start: hm(7, 45), end: hm(10, 0) },
                { tag: "start 10:30 of 09:00-10:00 pushes the end", from: hm(9, 0), to: hm(10, 0), box: "startBox",
                  keys: "1030", start: hm(10, 30), end: hm(10, 35) },
                { tag: "start 23:58 stops at 23:55", from: hm(12, 0), to: hm(24, 0), box: "startBox", keys: "2358",
                  start: hm(23, 55), end: hm(24, 0) },
            ]
        }
        function test_typed_times(data) {
            // The end first: a start past the old end would push it.
            intervals.setProperty(0, "end", data.to * 60)
            intervals.setProperty(0, "start", data.from * 60)
            compare(row().startTime, data.from)
            compare(row().endTime, data.to)
            const box = findChild(row(), data.box)
            findChild(box, "hoursField").forceActiveFocus()
            for (const digit of data.keys)
                keyClick(Qt.Key_0 + parseInt(digit, 10))
            if (data.keys.length < 4)
                keyClick(Qt.Key_Escape)
            compare(HsUtils.minutesToHM(row().startTime), HsUtils.minutesToHM(data.start))
            compare(HsUtils.minutesToHM(row().endTime), HsUtils.minutesToHM(data.end))
            compare(intervals.get(0).start, data.start * 60)
            compare(intervals.get(0).end, data.end * 60)
        }

        function test_error_follows_the_highlighted_rows() {
            verify(!row().error)
            list.highlightRows = [0, 3]
            verify(row().error)
        }
    }
}
