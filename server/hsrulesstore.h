// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hsprotocol.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

class HsInterval;
class QTimer;

// The blocking rules and their JSON file. A change is announced first and saved a moment later,
// so that the peers hear of it at once and a burst of changes costs one save. Only the unblock
// time and the block list are announced, because only those reach the peers.
class HsRulesStore : public QObject {
    Q_OBJECT

public:
    // What the peers may make of the rules: a schedule of a few thousand intervals, and a file
    // no larger than this (a 100 000-site list takes about 4 MB).
    static constexpr int maxIntervals = 4000;
    static constexpr qint64 maxFileBytes = HsProtocol::maxStateBytes;
    // How long a change waits for the disk: a burst of changes, or of long lists, is saved once.
    static constexpr int saveDelayMs = 250;
    // Copies of unreadable rules files kept beside the file, the newest ones.
    static constexpr int keptCopies = 5;
    // A real block list is two levels deep (the object and its sites); whatever is accepted must
    // also read back, and the reader stops far deeper than this.
    static constexpr int maxBlockListDepth = 16;
    // A save the disk refused is tried again by itself, first after this, then ever less often.
    static constexpr int firstRetryMs = 1000;
    static constexpr int lastRetryMs = 60000;

    explicit HsRulesStore(QObject* parent = nullptr);
    // For in-process tests: the rules file lives in `folder` (ending with "/").
    HsRulesStore(const QString& folder, QObject* parent);
    // Saves a change that is still waiting.
    ~HsRulesStore() override;

    // Creates the folder and an empty file when missing; false only when the file cannot be read.
    bool load();
    // Writes the state now. False, with one log line, when the file could not be replaced whole:
    // the old file then stays as it was and the state waits for the next save.
    bool save();
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Saves a change that still waits, before the process stops; true when nothing is left unsaved.
    bool saveBeforeStop();

    int appMode() const { return m_appMode; }
    void setAppMode(int mode);
    qint64 unblockTime() const { return m_unblockTime; }
    void setUnblockTime(qint64 time);
    // The block list as Indented JSON, the text that is pushed and, one level in, saved.
    QString blockListJson() const { return m_blockListText; }
    // The same as an object, read from that text when first asked for after a change.
    QJsonObject blockList() const;
    // Whether the block list names any site.
    bool hasSites() const { return m_hasSites; }
    // A list whose rules would not fit the file is refused: the old one stays, nothing is announced.
    void setBlockList(QStringView json);
    QList<HsInterval*> intervals() const { return m_intervalList; }
    // Refused, like a block list, when there are too many intervals or they would not fit the file.
    void setIntervals(QStringView json);

    // The full state text, which is also exactly the file content.
    QString toJson() const;
    QString filePath() const;

signals:
    void unblockTimeChanged(QString state);
    void blockListChanged();

private:
    void markChanged();
    QByteArray stateJson() const;
    void replaceIntervals(const QList<HsInterval*>& intervals);
    void setBlockListText(QString indented, qint64 fileBytes);
    bool fits(qint64 blockListBytes, qint64 intervalsBytes) const;
    void saveFailed(const QString& logLine, const QString& cause);
    bool keepUnreadable(QString* logLine);
    bool keepUnreadableCopy(QString* logLine);
    QString copyPath() const;
    void dropOldCopies() const;

    qint64 m_unblockTime = 0;
    QList<HsInterval*> m_intervalList;
    int m_appMode = 0;

    QString m_folder;
    QTimer* m_saveTimer = nullptr;
    QTimer* m_retryTimer = nullptr;
    bool m_unsaved = false;
    int m_failedSaves = 0;
    int m_retryDelayMs = firstRetryMs;
    QString m_lastSaveError;
    // A file too large to read, or a folder, moved aside before the first save replaces it.
    bool m_moveAside = false;
    // Bytes of a file that did not read back whole, saved aside before the first save replaces them.
    QByteArray m_unreadableContent;

    // The rules as their texts: the block list is written once per change and sent as it stands on
    // every push and hello; the file and the full state are put together from these.
    QString m_blockListText;
    // The text before the last change: the next list is written into its memory, which the
    // system then need not hand out and fault in anew.
    QString m_spareText;
    mutable std::optional<QJsonObject> m_blockListObject;
    bool m_hasSites = false;
    QJsonArray m_intervalArray;
    QString m_intervalsText;
    qint64 m_blockListFileBytes = 0;
    qint64 m_intervalsFileBytes = 0;
};
