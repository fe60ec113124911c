#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

class HsInterval;

// The blocking rules and their JSON file. Every effective change is saved at once; only the
// unblock time and the block list are announced, because only those reach the peers.
class HsConfigHandler : public QObject {
    Q_OBJECT

public:
    explicit HsConfigHandler(QObject* parent = nullptr);
    // For in-process tests: the rules file lives in `folder` (ending with "/").
    HsConfigHandler(const QString& folder, QObject* parent);
    ~HsConfigHandler() override;

    // Creates the folder and an empty file when missing; false only when the file cannot be read.
    bool load();
    void save();

    int appMode() const { return m_appMode; }
    void setAppMode(int mode);
    qint64 unblockTime() const { return m_unblockTime; }
    void setUnblockTime(qint64 time);
    QJsonObject blockList() const { return m_blockList.toObject(); }
    QString blockListJson() const;
    void setBlockList(const QString& json);
    QList<HsInterval*> intervals() const { return m_intervalList; }
    void setIntervals(const QString& json);

    // The full state text, which is also exactly the file content.
    QString toJson() const;
    QString filePath() const;

signals:
    void unblockTimeChanged(QString state);
    void blockListChanged();

private:
    void replaceIntervals(const QJsonArray& array);
    bool keepUnreadableCopy();

    qint64 m_unblockTime = 0;
    QJsonValue m_blockList;
    QList<HsInterval*> m_intervalList;
    int m_appMode = 0;

    QString m_folder;
    // Bytes of a file that did not parse, saved aside before the first save replaces them.
    QByteArray m_unreadableContent;
};
