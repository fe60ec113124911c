#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The texts of the local WebSocket protocol, built and read in one place so that the server,
// the GUI's link and the tests agree to the byte.
class HsProtocol {
public:
    HsProtocol() = delete;

    static QString blockCommand(qint64 unblockTime);
    static QString switchModeCommand(int mode);
    static QString blockListCommand(const QJsonObject& blockList); // Indented
    static QString intervalsCommand(const QJsonArray& intervals); // Compact
    static QString extensionCountMessage(int count);
    static QString unblockTimeMessage(qint64 unblockTime); // Indented {"unblockTime": t}
    // The block list (Indented) while a block runs, else the empty text.
    static QString blockStateText(qint64 unblockTime, const QJsonObject& blockList);

    // True when message starts with prefix; payload gets everything after it.
    static bool splitCommand(const QString& message, const QString& prefix, QString* payload);
    // Decimal numbers; text that is not a number reads as 0.
    static qint64 toNumber64(const QString& text);
    static int toNumber(const QString& text);
    // Lenient JSON: anything that is not an object (array) gives an empty one.
    static QJsonObject toObject(const QString& json);
    static QJsonArray toArray(const QString& json);
    static QString indented(const QJsonObject& object);
};
