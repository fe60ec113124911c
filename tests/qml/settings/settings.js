// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers of the settings tests. Not a library: the functions see the context objects
// ("harness", and the singletons HsServerLink and HsScheduleEditor) of the test file that imports them.

// The server's rules file; {} while it is being replaced.
function rules() {
    try {
        return JSON.parse(harness.rules())
    } catch (e) {
        return {}
    }
}

function storedSites() {
    const blockList = rules().blockList || {}
    return JSON.stringify(blockList.sites || [])
}

// The schedule as the server stored it and as the GUI holds it: [start, end, days] per row.
function storedRows() {
    const list = rules().intervalList || []
    return JSON.stringify(list.map(row => [row.start, row.end, row.days]))
}

function modelRows() {
    const rows = []
    for (let i = 0; i < HsScheduleEditor.intervalModel.count; ++i) {
        const row = HsScheduleEditor.intervalModel.get(i)
        rows.push([row.start, row.end, row.days])
    }
    return JSON.stringify(rows)
}

// Replaces the schedule on both sides, as if it had come from the server.
function setRows(test, rows) {
    HsScheduleEditor.intervalModel.clear()
    for (const values of rows) {
        HsScheduleEditor.addEmptyInterval()
        const row = HsScheduleEditor.intervalModel.get(HsScheduleEditor.intervalModel.count - 1)
        row.start = values[0]
        row.end = values[1]
        row.days = values[2]
    }
    HsScheduleEditor.sendIntervals()
    test.tryVerify(() => storedRows() === JSON.stringify(rows), 5000)
}

function setSites(test, sites) {
    HsServerLink.blockList = { isWhite: false, sites: sites }
    test.tryVerify(() => storedSites() === JSON.stringify(sites), 5000)
}

// The page view slides to the chosen page.
function waitForPage(test, settings) {
    const view = test.findChild(settings, "pageView")
    animationClock.skip(500)
    test.tryVerify(() => !view.contentItem.moving
                   && Math.abs(view.contentItem.contentX - view.currentIndex * view.width) < 1)
}

// The row of a list view, made if it was not yet.
function listRow(test, view, index) {
    view.positionViewAtIndex(index, 4 /* ListView.Contain */)
    test.tryVerify(() => view.itemAtIndex(index) !== null)
    return view.itemAtIndex(index)
}

// Today's weekday digit, 1 Monday to 7 Sunday.
function today() {
    const day = new Date().getDay()
    return day === 0 ? 7 : day
}

// Connected, and the server's full state has arrived.
function waitForServer(test) {
    test.tryCompare(HsServerLink, "connected", true, 10000)
    test.tryVerify(() => HsServerLink.blockList !== null && HsServerLink.blockList !== undefined, 5000)
}
