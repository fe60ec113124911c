// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsstatistics.h"

#include "hsclock.h"
#include "hsconfig.h"
#include "hsconstants.h"
#include "hshistorycsv.h"
#include "hshistorydatabase.h"
#include "hshistoryfigures.h"
#include "hsproperty.h"
#include "hsserverlink.h"

#include <QLocale>
#include <QVariantList>

// Holds the two history settings and turns the history file into one map of figures. A change of
// setting passes through its signal, which writes it to the config and then sends both settings
// over the link. Reading goes the other way: refresh() picks a date range, has the file read for
// it and replaces m_figures whole. News from the link or the config leads to a new read only while
// m_watching is set, but a change of period or a cleared history is read regardless. Clearing is
// only requested here, and its effect comes back through the link's signal.
HsStatistics::HsStatistics(HsConfig* config, HsServerLink* link, QObject* parent, const QString& historyPath)
    : QObject(parent)
    , m_config(config)
    , m_link(link)
    , m_historyPath(historyPath)
{
    // Assigned straight to the members, before the connections below, so that loading a setting
    // neither writes it back nor sends it.
    m_keptDays = config->read(HsConfig::historyKeptDaysKey).toInt();
    m_recordAttempts = config->read(HsConfig::historyRecordAttemptsKey).toBool();

    connect(this, &HsStatistics::keptDaysChanged, this, [this](int days) {
        m_config->write(HsConfig::historyKeptDaysKey, days);
        sendSettings();
    });
    connect(this, &HsStatistics::recordAttemptsChanged, this, [this](bool record) {
        m_config->write(HsConfig::historyRecordAttemptsKey, record);
        sendSettings();
    });
    // Turning watching on reads at once, which makes up for the changes skipped meanwhile; turning
    // it off reads nothing.
    connect(this, &HsStatistics::lastThirtyDaysChanged, this, &HsStatistics::refresh);
    connect(this, &HsStatistics::watchingChanged, this, &HsStatistics::refreshWhileWatched);
    // Queued: after the link's hello, which comes first on every connection.
    connect(
        link, &HsServerLink::connectedChanged, this,
        [this](bool connected) {
            if (connected)
                sendSettings();
        },
        Qt::QueuedConnection);
    // The figures are read before the signal goes on, so whoever handles it finds the new ones.
    connect(link, &HsServerLink::historyCleared, this, [this] {
        refresh();
        emit historyCleared();
    });
    // A block's start and end change the figures; so does a language, which names the days.
    connect(link, &HsServerLink::unblockTimeChanged, this, &HsStatistics::refreshWhileWatched);
    connect(config, &HsConfig::translated, this, &HsStatistics::refreshWhileWatched);
    // A link that connected before this object existed will not announce it again, so the settings
    // go out now.
    if (link->connected())
        sendSettings();
}

QString HsStatistics::defaultHistoryPath()
{
    return HsHistoryDatabase::path(HsConstants::dataFolder());
}

bool HsStatistics::set_lastThirtyDays(bool lastThirtyDays)
{
    return HsProperty::set(this, m_lastThirtyDays, lastThirtyDays, &HsStatistics::lastThirtyDaysChanged);
}

bool HsStatistics::set_watching(bool watching)
{
    return HsProperty::set(this, m_watching, watching, &HsStatistics::watchingChanged);
}

bool HsStatistics::set_keptDays(int keptDays)
{
    // A refused value stops here: the member, the config and the server all keep the old one.
    if (!HsConfig::historyKeptDaysKey.allows(keptDays))
        return false;
    return HsProperty::set(this, m_keptDays, keptDays, &HsStatistics::keptDaysChanged);
}

bool HsStatistics::set_recordAttempts(bool recordAttempts)
{
    return HsProperty::set(this, m_recordAttempts, recordAttempts, &HsStatistics::recordAttemptsChanged);
}

void HsStatistics::sendSettings()
{
    // Both values go together, even when only one has changed.
    m_link->sendHistorySettings(m_keptDays, m_recordAttempts);
}

void HsStatistics::refreshWhileWatched()
{
    if (m_watching)
        refresh();
}

void HsStatistics::refresh()
{
    const HsClock& clock = HsClock::current();
    // Taken once, so the range and the today and future marks agree even if midnight passes during
    // the read.
    const QDate today = clock.localDate();
    // On a Wednesday (day 3) the week starts 2 days back, on Monday; on 30 June the thirty days
    // start 29 days back, on 1 June.
    const QDate first = m_lastThirtyDays ? today.addDays(1 - monthDays) : today.addDays(1 - today.dayOfWeek());
    // The week runs to its Sunday, so it can hold days still to come; the thirty days end today.
    const QDate last = m_lastThirtyDays ? today : first.addDays(weekDays - 1);
    const HsHistoryFigures figures = HsHistoryFigures::read(m_historyPath, first, last, clock);

    const QLocale locale;
    QVariantList days;
    qint64 maxFocus = 0;
    int maxAttempts = 0;
    for (const HsHistoryFigures::Day& day : figures.days) {
        // The week names its days; thirty of them are told apart by their dates.
        const QString name = m_lastThirtyDays ? locale.toString(day.date, QStringLiteral("dddd, d MMMM"))
                                              : locale.dayName(day.date.dayOfWeek(), QLocale::LongFormat);
        // The short text drops the seconds and pads the minutes: 3900 seconds give 1 hour and 65 %
        // 60 = 5 minutes, "1:05".
        days.append(QVariantMap {
            { QStringLiteral("label"),
                m_lastThirtyDays ? QString::number(day.date.day())
                                 : locale.dayName(day.date.dayOfWeek(), QLocale::ShortFormat) },
            { QStringLiteral("name"), name },
            { QStringLiteral("today"), day.date == today },
            { QStringLiteral("future"), day.date > today },
            { QStringLiteral("focusSeconds"), day.focusSeconds },
            { QStringLiteral("focusText"), HsHistoryFigures::durationText(day.focusSeconds) },
            // Above a bar, where a week's day has room for five characters.
            { QStringLiteral("focusShort"),
                QStringLiteral("%1:%2")
                    .arg(day.focusSeconds / 3600)
                    .arg(day.focusSeconds / 60 % 60, 2, 10, QLatin1Char('0')) },
            { QStringLiteral("focusName"), tr("%1: %2").arg(name, HsHistoryFigures::durationText(day.focusSeconds)) },
            { QStringLiteral("attempts"), day.attempts },
            { QStringLiteral("attemptsName"), tr("%1: %n blocked attempts", nullptr, day.attempts).arg(name) },
        });
        // Stays 0 when no day has any focus time, so a scale made from it must allow for zero.
        maxFocus = qMax(maxFocus, day.focusSeconds);
        maxAttempts = qMax(maxAttempts, day.attempts);
    }
    QVariantList sites;
    for (const HsHistoryFigures::Site& site : figures.topSites)
        sites.append(
            QVariantMap { { QStringLiteral("host"), site.host }, { QStringLiteral("attempts"), site.attempts } });

    const QVariantMap next {
        { QStringLiteral("hasHistory"), figures.hasHistory },
        { QStringLiteral("error"), figures.error },
        { QStringLiteral("days"), days },
        { QStringLiteral("maxFocusSeconds"), maxFocus },
        { QStringLiteral("maxAttempts"), maxAttempts },
        { QStringLiteral("focusSeconds"), figures.focusSeconds },
        { QStringLiteral("focusText"), HsHistoryFigures::durationText(figures.focusSeconds) },
        { QStringLiteral("attempts"), figures.attempts },
        { QStringLiteral("completedBlocks"), figures.completedBlocks },
        { QStringLiteral("earlyUnlocks"), figures.earlyUnlocks },
        { QStringLiteral("streak"), figures.streak },
        { QStringLiteral("topSites"), sites },
    };
    // Replaced in one step, so the days and the totals always belong to the same period.
    HsProperty::set(this, m_figures, next, &HsStatistics::figuresChanged);
}

QString HsStatistics::exportCsv(const QUrl& file) const
{
    QString error;
    if (!HsHistoryCsv::exportFile(m_historyPath, file.toLocalFile(), &error))
        return error;
    // The text alone tells success from failure, so a failed export must come with a message.
    return QString();
}

void HsStatistics::clearHistory()
{
    m_link->sendClearHistory();
}
