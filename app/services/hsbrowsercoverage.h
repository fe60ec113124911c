// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class HsBrowser;
class QTimer;
template <typename T> class HsObjectListModel;

// Which of the known browsers the running block reaches: a browser is covered while an extension
// from it is connected to the server (as the server tells, by browser), and it is not blocked
// when it runs (seen in /proc) without one. A browser that stays uncovered for a moment is named
// in `uncovered`, and announced once per block by coverageLost.
class HsBrowserCoverage : public QObject {
    Q_OBJECT
    // Names of the browsers (as the browser list has them) with an extension connected now.
    Q_PROPERTY(QStringList connected READ connected NOTIFY connectedChanged)
    // Names of the browsers that run during the block without a connected extension.
    Q_PROPERTY(QStringList uncovered READ uncovered NOTIFY uncoveredChanged)

public:
    // A browser counts as uncovered only after this long, so that an extension that reconnects
    // (a background restarted by its browser) or a server's hello replies in flight raise nothing.
    static constexpr int settleMs = 3000;
    // How often the running programs are looked at during a block.
    static constexpr int pollMs = 2000;

    // `procFolder` lets tests lay out processes of their own.
    explicit HsBrowserCoverage(const HsObjectListModel<HsBrowser>* browsers, QObject* parent = nullptr,
        const QString& procFolder = QStringLiteral("/proc"));

    QStringList connected() const { return m_connected; }
    QStringList uncovered() const { return m_uncovered; }

    // The browsers this user runs, by their server words; nothing where there is no /proc.
    static std::optional<QSet<QString>> runningBrowsers(const QString& procFolder);

public slots:
    // What the server last told: browser word to number of extensions.
    void setExtensionBrowsers(const QVariantMap& browsers);
    // Whether a block runs (and the server, which tells of the extensions, is connected).
    void setBlocking(bool blocking);
    // Whether strict mode's system layer blocks the running block's sites in every browser (it
    // cannot for a white list).
    void setSystemLayer(bool covers);

signals:
    void connectedChanged(QStringList connected);
    void uncoveredChanged(QStringList uncovered);
    // `name` has just stopped being blocked; `hadExtension`: an extension from it was connected
    // during this block, and has gone.
    void coverageLost(QString name, bool hadExtension);

private:
    bool set_connected(const QStringList& connected);
    bool set_uncovered(const QStringList& uncovered);
    QStringList candidates() const;
    void evaluate();
    void settle();

    const HsObjectListModel<HsBrowser>* m_browsers;
    QString m_procFolder;
    QTimer* m_pollTimer;
    QTimer* m_settleTimer;
    bool m_blocking = false;
    bool m_systemLayer = false;
    QSet<QString> m_connectedKeys;
    // Browsers with an extension at some moment of this block, and those already announced.
    QSet<QString> m_seenKeys;
    QSet<QString> m_announced;
    QStringList m_connected;
    QStringList m_uncovered;
};
