// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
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

        function test_error_follows_the_highlighted_rows() {
            verify(!row().error)
            list.highlightRows = [0, 3]
            verify(row().error)
        }
    }
}
