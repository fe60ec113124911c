// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsscheduleeditor.h"

#include "hsappmodeclass.h"
#include "hsclock.h"
#include "hsproperty.h"
#include "hsschedule.h"
#include "hsserverlink.h"

#include <QTimer>

HsScheduleEditor::HsScheduleEditor(HsServerLink* link, QObject* parent)
    : QObject(parent)
    , m_link(link)
    , m_intervalModel(new HsObjectListModel<HsInterval>(this))
    , m_clockTimer(new QTimer(this))
{
    m_clockTimer->setObjectName(QStringLiteral("clockTimer"));
    connect(m_link, &HsServerLink::intervalsReceived, this, &HsScheduleEditor::onIntervalsReceived);
    connect(m_link, &HsServerLink::unblockTimeChanged, this, &HsScheduleEditor::updateTodayList);
    connect(m_clockTimer, &QTimer::timeout, this, &HsScheduleEditor::onClockTick);
    m_clockTimer->setInterval(1000);
    m_clockTimer->start();
}

// --- Properties ------------------------------------------------------------------------------

bool HsScheduleEditor::set_todayList(const QStringList& todayList)
{
    return HsProperty::set(this, m_todayList, todayList, &HsScheduleEditor::todayListChanged);
}

bool HsScheduleEditor::set_daysToNextBlock(int daysToNextBlock)
{
    return HsProperty::set(this, m_daysToNextBlock, daysToNextBlock, &HsScheduleEditor::daysToNextBlockChanged);
}

bool HsScheduleEditor::set_hasActiveInterval(bool hasActiveInterval)
{
    return HsProperty::set(this, m_hasActiveInterval, hasActiveInterval, &HsScheduleEditor::hasActiveIntervalChanged);
}

// --- The rows and the server -----------------------------------------------------------------

void HsScheduleEditor::onIntervalsReceived(const QJsonArray& rows)
{
    m_intervalModel->clear();
    for (const QJsonValue& row : rows)
        m_intervalModel->append(new HsInterval(row, nullptr));
    updateTodayList();
}

void HsScheduleEditor::sendIntervals()
{
    // The server pushes nothing back for the schedule, so today's list is brought up to date here.
    updateTodayList();
    QJsonArray rows;
    for (const HsInterval* interval : *m_intervalModel)
        rows.append(interval->toJson());
    m_link->sendIntervals(rows);
}

// --- Schedule editing ------------------------------------------------------------------------

bool HsScheduleEditor::checkImmediatelyBlock()
{
    return m_link->appMode() == HsAppModeClass::Schedule
        && HsSchedule::coversMinute(m_intervalModel->toList(), HsClock::current().localDateTime());
}

int HsScheduleEditor::scheduleBlockEnd() const
{
    if (m_link->unblockTime() != 0 || !m_link->hasSites())
        return -1;
    const HsInterval* running
        = HsSchedule::runningInterval(m_intervalModel->toList(), HsClock::current().localDateTime());
    return running ? running->end() : -1;
}

void HsScheduleEditor::addEmptyInterval()
{
    m_intervalModel->append(new HsInterval);
}

QList<int> HsScheduleEditor::checkIntervals()
{
    return HsSchedule::firstConflict(m_intervalModel->toList());
}

void HsScheduleEditor::mergeIntervals(bool mergeAll)
{
    // With weekday digits each merge removes at least one day character from the rows, so this
    // ends. Days holding pattern characters such as "^" or a backslash (a hand-edited rules file) can
    // defeat the character-set removal; the loop then stops instead of hanging the GUI.
    for (;;) {
        HsSchedule::Merge merge = HsSchedule::firstMerge(m_intervalModel->toList());
        if (merge.isEmpty())
            return;
        const qsizetype before = HsSchedule::dayCharacters(m_intervalModel->toList());
        // Through the model, so that the scenes see removals and insertions; the rows taken
        // out go at once.
        delete m_intervalModel->take(merge.higher);
        delete m_intervalModel->take(merge.lower);
        for (HsSchedule::Merge::Insertion& insertion : merge.insertions)
            m_intervalModel->insert(insertion.row, insertion.interval.release());
        if (!mergeAll || HsSchedule::dayCharacters(m_intervalModel->toList()) >= before)
            return;
    }
}

void HsScheduleEditor::mergeIntervals()
{
    mergeIntervals(false);
}

// --- Today's list ----------------------------------------------------------------------------

void HsScheduleEditor::updateTodayList()
{
    // Each value passes through its reset, so that the scenes hear of every run.
    set_hasActiveInterval(false);
    const HsSchedule::Today today = HsSchedule::today(m_intervalModel->toList(), HsClock::current().localDateTime());
    set_hasActiveInterval(today.active);
    set_todayList(today.later);
    set_daysToNextBlock(0);
    set_daysToNextBlock(today.daysToNextBlock);
}

void HsScheduleEditor::onClockTick()
{
    const HsClockWatch::Change change = m_clockWatch.check();
    if (change.jumped)
        updateTodayList();
    if (change.zoneChanged)
        updateTodayList();
}
