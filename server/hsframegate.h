// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>

class QIODevice;

// Looks at the bytes a peer sends before Qt's WebSocket reader gets them, one whole frame at a
// time. It reads only the frame headers, and changes nothing but one thing: Qt 6.4 refuses a text
// fragment that ends inside a character, which RFC 6455 allows (Qt's own client cuts long messages
// by bytes), so the last bytes of an unfinished character move into the next fragment. It also
// counts what the peer costs: the bytes of unfinished frames and messages, and control frames.
// Anything it does not understand goes on unchanged, for Qt to refuse.
class HsFrameGate {
public:
    // Larger frames go on unchanged from their header on, and Qt closes the connection.
    explicit HsFrameGate(qint64 maxFrameBytes);

    void feed(QByteArrayView bytes);
    // Reads up to `maxBytes` from `device` straight behind what is held; the bytes read.
    qint64 feed(QIODevice* device, qint64 maxBytes);
    // Appends whole frames to `out` (the handshake first, as it came) until `maxBytes` or
    // `maxMessages` whole messages are reached; returns the number of messages.
    int take(QByteArray* out, qint64 maxBytes, int maxMessages);
    bool hasWholeFrame() const;
    // Forgets everything fed and every message under way.
    void clear();

    // Bytes fed but not yet taken: the start of a frame, or frames beyond the last take.
    qint64 heldBytes() const { return m_in.size() - m_pos; }
    // Bytes of the message whose first fragments have been taken and whose last has not.
    qint64 unfinishedMessageBytes() const { return m_messageBytes; }
    // Control frames (pings, pongs, closes) within the last second.
    int recentControlFrames() const { return m_controlFrames; }

    // Bytes an unfinished character ends with, when `utf8` ends inside one.
    static int incompleteTail(QByteArrayView utf8);

private:
    struct Header {
        bool complete = false;
        bool fin = false;
        int opCode = 0;
        int headerBytes = 0;
        quint64 payloadBytes = 0;
        quint32 mask = 0;
        bool masked = false;
        bool sound = false;
    };
    Header readHeader() const;
    void takeHandshake(QByteArray* out);
    void takeFrame(const Header& header, QByteArray* out);
    void countControlFrame();
    void compact();

    const qint64 m_maxFrameBytes;
    QByteArray m_in;
    qsizetype m_pos = 0;
    bool m_inHandshake = true;
    qsizetype m_scanned = 0;
    // Everything from here on goes to Qt as it comes.
    bool m_passThrough = false;
    // The message under way: 1 text, 2 binary, 0 none.
    int m_messageOpCode = 0;
    qint64 m_messageBytes = 0;
    // The start of a character that the last text fragment ended with.
    QByteArray m_carry;
    QElapsedTimer m_controlWindow;
    int m_controlFrames = 0;
};
