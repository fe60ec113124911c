// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsclockwatch.h"
#include "hsinterval.h"
#include "hsobjectlistmodel.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

class HsServerLink;
class QTimer;

// The schedule as the GUI edits it: the rows the server link receives, with their editing
// rules (conflicts, merging, the empty row), today's list drawn from them, and the questions
// the mode page asks of them. Today's list follows the clock's jumps and zone changes, the end
// time of the running block and every set of rows received or sent, not each edit.
class HsScheduleEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(HsObjectListModelBase* intervalModel READ intervalModel CONSTANT)
    Q_PROPERTY(QStringList todayList READ todayList NOTIFY todayListChanged)
    Q_PROPERTY(int daysToNextBlock READ daysToNextBlock NOTIFY daysToNextBlockChanged)
    Q_PROPERTY(bool hasActiveInterval READ hasActiveInterval NOTIFY hasActiveIntervalChanged)

public:
    // The rows are those `link` receives and sends; it outlives the editor.
    explicit HsScheduleEditor(HsServerLink* link, QObject* parent = nullptr);

    HsObjectListModelBase* intervalModel() const { return m_intervalModel; }
    QStringList todayList() const { return m_todayList; }
    int daysToNextBlock() const { return m_daysToNextBlock; }
    bool hasActiveInterval() const { return m_hasActiveInterval; }

    // The schedule rows, typed, for C++ callers.
    HsObjectListModel<HsInterval>* intervals() const { return m_intervalModel; }

public slots:
    // Sends the rows as they stand to the server.
    void sendIntervals();
    // Would the edited schedule block at this minute (Schedule mode only).
    bool checkImmediatelyBlock();
    // The end (seconds after local midnight) of the block the server would start at once in
    // Schedule mode: that of the interval running now, while no block runs and the block list
    // names a site; -1 when it would start none.
    int scheduleBlockEnd() const;
    // Appends a 12:00-24:00 row without days, which conflicts with nothing.
    void addEmptyInterval();
    // Recomputes todayList, hasActiveInterval and daysToNextBlock from the rows and the clock.
    void updateTodayList();
    // The first conflicting pair of rows [n, i] with n < i, or empty.
    QList<int> checkIntervals();
    // Resolves the first conflict, or every conflict with `mergeAll`.
    void mergeIntervals(bool mergeAll);
    void mergeIntervals();

signals:
    void todayListChanged(QStringList todayList);
    void daysToNextBlockChanged(int daysToNextBlock);
    void hasActiveIntervalChanged(bool hasActiveInterval);

private:
    void onIntervalsReceived(const QJsonArray& rows);
    void onClockTick();

    bool set_todayList(const QStringList& todayList);
    bool set_daysToNextBlock(int daysToNextBlock);
    bool set_hasActiveInterval(bool hasActiveInterval);

    HsServerLink* m_link = nullptr;
    HsObjectListModel<HsInterval>* m_intervalModel = nullptr;
    QStringList m_todayList;
    int m_daysToNextBlock = -1;
    bool m_hasActiveInterval = false;
    HsClockWatch m_clockWatch;
    QTimer* m_clockTimer = nullptr;
};
