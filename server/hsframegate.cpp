// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hsframegate.h"

#include <QIODevice>
#include <QtEndian>

namespace {
constexpr int opContinuation = 0x0;
constexpr int opText = 0x1;
constexpr int opBinary = 0x2;
// Before the handshake's end is found; Qt refuses longer headers anyway.
constexpr qsizetype maxHandshakeBytes = 64 * 1024;
const QByteArray headerEnd("\r\n\r\n");

// The offset is where the data starts within the payload, so that the key stays in step: the last
// 4 bytes of a 10-byte payload start at 6, and the first of them takes key[2].
void unmask(char* data, qsizetype size, quint32 mask, qsizetype offset = 0)
{
    const uchar key[4] = { uchar(mask >> 24), uchar(mask >> 16), uchar(mask >> 8), uchar(mask) };
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(uchar(data[i]) ^ key[(i + offset) % 4]);
}

// A client's frame header, masked with a key of zeros, so that the payload stands as it is.
QByteArray frameHeader(bool fin, int opCode, qsizetype payloadBytes)
{
    QByteArray header;
    header += char((fin ? 0x80 : 0) | opCode);
    // The shortest length form that fits: 125 stands in the second byte itself, 126 to 65535 take
    // two more bytes, 65536 and up take eight.
    if (payloadBytes < 126) {
        header += char(0x80 | payloadBytes);
    } else if (payloadBytes <= 0xFFFF) {
        header += char(0x80 | 126);
        const quint16 length = qToBigEndian(quint16(payloadBytes));
        header.append(reinterpret_cast<const char*>(&length), 2);
    } else {
        header += char(0x80 | 127);
        const quint64 length = qToBigEndian(quint64(payloadBytes));
        header.append(reinterpret_cast<const char*>(&length), 8);
    }
    header.append(4, '\0');
    return header;
}
} // namespace

HsFrameGate::HsFrameGate(qint64 maxFrameBytes)
    : m_maxFrameBytes(maxFrameBytes)
{
    m_controlWindow.start();
}

// Steps back over continuation bytes to the last lead byte and compares the length it announces
// with the bytes present. For E2 82 the lead is found at back = 2 and announces 3, so the result
// is 2; for E2 82 AC it is 0.
int HsFrameGate::incompleteTail(QByteArrayView utf8)
{
    for (qsizetype back = 1; back <= qMin<qsizetype>(3, utf8.size()); ++back) {
        const uchar c = uchar(utf8.at(utf8.size() - back));
        if ((c & 0xC0) == 0x80)
            continue;
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? int(back) : 0;
    }
    return 0;
}

void HsFrameGate::feed(QByteArrayView bytes)
{
    m_in.append(bytes.data(), bytes.size());
}

qint64 HsFrameGate::feed(QIODevice* device, qint64 maxBytes)
{
    const qsizetype held = m_in.size();
    m_in.resize(held + qsizetype(maxBytes));
    const qint64 read = qMax<qint64>(device->read(m_in.data() + held, maxBytes), 0);
    m_in.resize(held + qsizetype(read));
    return read;
}

// Leaves m_pos alone, so it can be called again as more bytes arrive. Until the header is
// complete, its length, mask and soundness are not filled in.
HsFrameGate::Header HsFrameGate::readHeader() const
{
    Header header;
    const qsizetype available = m_in.size() - m_pos;
    if (available < 2)
        return header;
    const auto* data = reinterpret_cast<const uchar*>(m_in.constData() + m_pos);
    header.fin = data[0] & 0x80;
    header.opCode = data[0] & 0x0F;
    header.masked = data[1] & 0x80;
    const int length = data[1] & 0x7F;
    const int lengthBytes = length == 126 ? 2 : length == 127 ? 8 : 0;
    header.headerBytes = 2 + lengthBytes + (header.masked ? 4 : 0);
    if (available < header.headerBytes)
        return header;
    header.complete = true;
    if (length == 126)
        header.payloadBytes = qFromBigEndian<quint16>(data + 2);
    else if (length == 127)
        header.payloadBytes = qFromBigEndian<quint64>(data + 2);
    else
        header.payloadBytes = quint64(length);
    if (header.masked)
        header.mask = qFromBigEndian<quint32>(data + 2 + lengthBytes);
    const bool reservedBits = data[0] & 0x70;
    const bool control = header.opCode & 0x08;
    const bool knownOpCode = header.opCode <= opBinary || (header.opCode >= 0x8 && header.opCode <= 0xA);
    const bool continues = header.opCode == opContinuation;
    // The length is compared unsigned, so one with its top bit set is too large as well. Callers
    // may turn it into a signed size only after this check. A continuation needs a message under
    // way, and a new text or binary frame needs none.
    header.sound = !reservedBits && knownOpCode && header.payloadBytes <= quint64(m_maxFrameBytes)
        && (!control || (header.fin && header.payloadBytes <= 125)) && (!continues || m_messageOpCode != 0)
        && (continues || control || m_messageOpCode == 0);
    return header;
}

// An unsound header counts at once, without its payload, because taking it passes the bytes on
// without waiting for the rest.
bool HsFrameGate::hasWholeFrame() const
{
    if (m_passThrough || m_inHandshake)
        return heldBytes() > 0;
    const Header header = readHeader();
    return header.complete
        && (!header.sound || qint64(m_in.size() - m_pos) >= header.headerBytes + qint64(header.payloadBytes));
}

void HsFrameGate::takeHandshake(QByteArray* out)
{
    // Resumes three bytes before the end of the last search, since the four-byte marker may be
    // split between two feeds.
    const qsizetype end = m_in.indexOf(headerEnd, qMax<qsizetype>(m_pos, m_scanned - 3));
    m_scanned = m_in.size();
    qsizetype upTo = m_in.size();
    if (end >= 0) {
        upTo = end + headerEnd.size();
        m_inHandshake = false;
    } else if (m_in.size() - m_pos > maxHandshakeBytes) {
        // Not a handshake Qt would take: it gets the bytes and refuses them.
        m_inHandshake = false;
        m_passThrough = true;
    }
    out->append(m_in.constData() + m_pos, upTo - m_pos);
    m_pos = upTo;
}

int HsFrameGate::take(QByteArray* out, qint64 maxBytes, int maxMessages)
{
    const qsizetype start = out->size();
    int messages = 0;
    if (m_inHandshake)
        takeHandshake(out);
    // The limits are checked before each frame, so the last one taken can go past maxBytes;
    // otherwise a frame larger than the limit would never get through.
    while (!m_inHandshake && heldBytes() > 0 && out->size() - start < maxBytes && messages < maxMessages) {
        if (m_passThrough) {
            out->append(m_in.constData() + m_pos, heldBytes());
            m_pos = m_in.size();
            break;
        }
        const Header header = readHeader();
        if (!header.complete)
            break;
        if (!header.sound) {
            m_passThrough = true;
            // m_pos still stands at the header, so the next round passes it on with all that
            // follows.
            continue;
        }
        const qint64 frameBytes = header.headerBytes + qint64(header.payloadBytes);
        if (heldBytes() < frameBytes)
            break;
        const bool control = header.opCode & 0x08;
        if (control)
            countControlFrame();
        else if (header.fin)
            ++messages;
        takeFrame(header, out);
    }
    compact();
    return messages;
}

void HsFrameGate::takeFrame(const Header& header, QByteArray* out)
{
    const qint64 frameBytes = header.headerBytes + qint64(header.payloadBytes);
    const char* frame = m_in.constData() + m_pos;
    const bool control = header.opCode & 0x08;
    if (!control && header.opCode != opContinuation)
        m_messageOpCode = header.opCode;
    const bool text = !control && m_messageOpCode == opText;
    bool asItCame = !text;
    int tail = 0;
    if (text && m_carry.isEmpty()) {
        // Most fragments end on a character's end: only their last bytes are looked at.
        const qsizetype lastBytes = qMin<qsizetype>(4, qsizetype(header.payloadBytes));
        QByteArray end(frame + frameBytes - lastBytes, lastBytes);
        if (header.masked)
            unmask(end.data(), end.size(), header.mask, qsizetype(header.payloadBytes) - lastBytes);
        tail = header.fin ? 0 : incompleteTail(end);
        asItCame = tail == 0;
    }
    // All that is held is this one frame: handed over whole rather than copied.
    const bool handedOver = asItCame && out->isEmpty() && m_pos == 0 && frameBytes == m_in.size();
    if (handedOver) {
        out->swap(m_in);
    } else if (asItCame) {
        out->append(frame, frameBytes);
    } else {
        QByteArray payload = m_carry;
        const qsizetype carried = payload.size();
        payload.append(frame + header.headerBytes, qsizetype(header.payloadBytes));
        if (header.masked)
            unmask(payload.data() + carried, payload.size() - carried, header.mask);
        tail = header.fin ? 0 : incompleteTail(payload);
        m_carry = payload.right(tail);
        payload.chop(tail);
        out->append(frameHeader(header.fin, header.opCode, payload.size()));
        out->append(payload);
    }
    m_pos = handedOver ? 0 : m_pos + frameBytes;
    if (control)
        return;
    m_messageBytes += qint64(header.payloadBytes);
    if (header.fin) {
        m_messageOpCode = 0;
        m_messageBytes = 0;
    }
}

void HsFrameGate::clear()
{
    m_in.clear();
    m_pos = 0;
    m_scanned = 0;
    m_messageOpCode = 0;
    m_messageBytes = 0;
    m_carry.clear();
}

void HsFrameGate::countControlFrame()
{
    if (m_controlWindow.elapsed() >= 1000) {
        m_controlWindow.restart();
        m_controlFrames = 0;
    }
    ++m_controlFrames;
}

void HsFrameGate::compact()
{
    // The bytes taken are dropped once they are the larger part, so each byte moves at most once
    // or twice.
    if (m_pos == m_in.size()) {
        m_in.clear();
        m_pos = 0;
        m_scanned = 0;
    } else if (m_pos > m_in.size() / 2) {
        m_in.remove(0, m_pos);
        // The search position counts from the buffer's start, so it shifts along with the removed
        // bytes.
        m_scanned = qMax<qsizetype>(0, m_scanned - m_pos);
        m_pos = 0;
    }
}
