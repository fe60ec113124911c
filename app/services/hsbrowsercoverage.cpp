// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsbrowsercoverage.h"

#include "hsbrowser.h"
#include "hsbrowserprogram.h"
#include "hsobjectlistmodel.h"
#include "hsproperty.h"
#include "hsprotocol.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Compares the browsers that run with those whose extension is connected, and reports the gap in
// two stages. During a block the poll timer and each change of input lead to evaluate(), which
// drops names from the uncovered list at once but leaves additions to the single-shot settle
// timer. Its handler computes the candidates afresh, publishes them and emits coverageLost. The
// connected and seen sets hold server words, while the published lists and the announced set hold
// list names. The browser list is borrowed and must outlive this object; the timers are its
// children.
HsBrowserCoverage::HsBrowserCoverage(
    const HsObjectListModel<HsBrowser>* browsers, QObject* parent, const QString& procFolder)
    : QObject(parent)
    , m_browsers(browsers)
    , m_procFolder(procFolder)
    , m_pollTimer(new QTimer(this))
    , m_settleTimer(new QTimer(this))
{
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer->setInterval(pollMs);
    m_settleTimer->setObjectName(QStringLiteral("settleTimer"));
    m_settleTimer->setInterval(settleMs);
    m_settleTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &HsBrowserCoverage::evaluate);
    connect(m_settleTimer, &QTimer::timeout, this, &HsBrowserCoverage::settle);
}

std::optional<QSet<QString>> HsBrowserCoverage::runningBrowsers(const QString& procFolder)
{
    const QDir proc(procFolder);
    // No value is not the same as an empty set: empty means that no known browser runs, no value
    // sends candidates() to m_seenKeys instead.
    if (!proc.exists())
        return std::nullopt;
    QSet<QString> running;
#ifdef Q_OS_UNIX
    const uint user = uint(getuid());
#else
    const uint user = 0;
#endif
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isProcess = false;
        // Process folders are named by number: "1234" converts, "self" does not and is skipped.
        entry.toUInt(&isProcess);
        if (!isProcess)
            continue;
        // Another user's browser is not this user's to block.
        const QFileInfo process(proc.filePath(entry));
        if (process.ownerId() != user)
            continue;
        // The link exe leads to the program file. Several processes of one browser that give the
        // same key count once in the set.
        const QString key
            = HsBrowserProgram::browserKey(QFileInfo(process.filePath() + QStringLiteral("/exe")).symLinkTarget());
        if (!key.isEmpty())
            running.insert(key);
    }
    return running;
}

bool HsBrowserCoverage::set_connected(const QStringList& connected)
{
    return HsProperty::set(this, m_connected, connected, &HsBrowserCoverage::connectedChanged);
}

bool HsBrowserCoverage::set_uncovered(const QStringList& uncovered)
{
    return HsProperty::set(this, m_uncovered, uncovered, &HsBrowserCoverage::uncoveredChanged);
}

void HsBrowserCoverage::setExtensionBrowsers(const QVariantMap& browsers)
{
    m_connectedKeys.clear();
    for (auto it = browsers.begin(); it != browsers.end(); ++it) {
        // A count of 0, or a value that is no number, leaves the browser unconnected.
        if (it.value().toInt() > 0)
            m_connectedKeys.insert(it.key());
    }
    // Words are only added here, so one stays after its extension has gone; settle() reads that as
    // hadExtension.
    if (m_blocking)
        m_seenKeys.unite(m_connectedKeys);
    QStringList connected;
    for (int i = 0; i < m_browsers->count(); ++i) {
        const QString name = m_browsers->at(i)->name();
        if (m_connectedKeys.contains(HsProtocol::browserWordOfListName(name)))
            connected << name;
    }
    set_connected(connected);
    evaluate();
}

void HsBrowserCoverage::setBlocking(bool blocking)
{
    if (m_blocking == blocking)
        return;
    m_blocking = blocking;
    m_announced.clear();
    // Seeded with the extensions connected already, since setExtensionBrowsers() adds to this set
    // only while a block runs.
    m_seenKeys = blocking ? m_connectedKeys : QSet<QString>();
    if (blocking) {
        m_pollTimer->start();
        evaluate();
    } else {
        m_pollTimer->stop();
        m_settleTimer->stop();
        set_uncovered({});
    }
}

void HsBrowserCoverage::setSystemLayer(bool covers)
{
    if (m_systemLayer == covers)
        return;
    m_systemLayer = covers;
    evaluate();
}

QStringList HsBrowserCoverage::candidates() const
{
    QStringList names;
    if (!m_blocking || m_systemLayer)
        return names;
    // Without /proc, a browser counts as running while its extension is gone from this block.
    const std::optional<QSet<QString>> running = runningBrowsers(m_procFolder);
    for (int i = 0; i < m_browsers->count(); ++i) {
        const QString name = m_browsers->at(i)->name();
        const QString key = HsProtocol::browserWordOfListName(name);
        if (key.isEmpty() || m_connectedKeys.contains(key))
            continue;
        if (running ? running->contains(key) : m_seenKeys.contains(key))
            names << name;
    }
    return names;
}

void HsBrowserCoverage::evaluate()
{
    const QStringList now = candidates();
    // A browser covered again is taken off at once; a new one waits until it has settled.
    QStringList kept;
    for (const QString& name : std::as_const(m_uncovered)) {
        if (now.contains(name))
            kept << name;
    }
    set_uncovered(kept);
    // As kept is a part of now, a larger now means a newcomer: with A and B uncovered and B and C
    // found, kept is B and 2 > 1 starts the timer. A running timer is not restarted, or the 2000
    // ms poll would keep pushing the 3000 ms wait back.
    if (now.size() > kept.size() && !m_settleTimer->isActive())
        m_settleTimer->start();
}

void HsBrowserCoverage::settle()
{
    const QStringList now = candidates();
    // Copied first, because set_uncovered() replaces the list that the loop compares with.
    const QStringList before = m_uncovered;
    set_uncovered(now);
    for (const QString& name : now) {
        if (before.contains(name) || m_announced.contains(name))
            continue;
        // A browser that is covered again and then lost once more returns to the list, but is not
        // announced twice in a block.
        m_announced.insert(name);
        emit coverageLost(name, m_seenKeys.contains(HsProtocol::browserWordOfListName(name)));
    }
}
