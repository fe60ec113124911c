// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hscrxfile.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {
// Protocol buffer wire type 2: a length-delimited field.
constexpr quint32 lengthDelimited = 2;

// Seven bits to a byte, lowest first, the high bit set while more follow: 300 becomes AC 02. Zero
// still yields one byte.
void appendVarint(QByteArray& out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

QByteArray field(quint32 number, const QByteArray& bytes)
{
    QByteArray out;
    // The key is widened before the shift so that no high bit is lost: field 10000 gives 80002,
    // written as 82 F1 04.
    appendVarint(out, (quint64(number) << 3) | lengthDelimited);
    appendVarint(out, quint64(bytes.size()));
    out.append(bytes);
    return out;
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian(value, out.data());
    return out;
}

// Field numbers of the header's messages.
constexpr quint32 proofPublicKey = 1;
constexpr quint32 proofSignature = 2;
// The same number as proofSignature is no clash: this one counts in the outer header, that one in
// the proof nested inside it.
constexpr quint32 headerSha256WithRsa = 2;
constexpr quint32 headerSignedData = 10000;
constexpr quint32 signedDataCrxId = 1;
} // namespace

namespace HsCrxFile {

QByteArray crxId(const QByteArray& publicKeyDer)
{
    return QCryptographicHash::hash(publicKeyDer, QCryptographicHash::Sha256).left(16);
}

QString extensionId(const QByteArray& publicKeyDer)
{
    QString id;
    // toHex() writes lower-case digits, so each is found at the index of its value: "3f" becomes
    // "dp", and 16 bytes give 32 letters.
    for (const char digit : crxId(publicKeyDer).toHex())
        id.append(QLatin1Char(char('a' + QByteArrayView("0123456789abcdef").indexOf(digit))));
    return id;
}

QByteArray signedData(const QByteArray& crxId)
{
    return field(signedDataCrxId, crxId);
}

QByteArray signingInput(const QByteArray& signedData, const QByteArray& archive)
{
    // The explicit size is needed: without it the zero byte would be left out of the signed bytes.
    QByteArray input("CRX3 SignedData", 16); // the tag with its terminating zero byte
    input.append(littleEndian32(quint32(signedData.size())));
    input.append(signedData);
    input.append(archive);
    return input;
}

// `signature` must have been made over signingInput() of the same `signedData` and `archive`. The
// second number counts the header alone, so the archive starts at 12 plus that size.
QByteArray assemble(const QByteArray& publicKeyDer, const QByteArray& signature, const QByteArray& signedData,
    const QByteArray& archive)
{
    const QByteArray proof = field(proofPublicKey, publicKeyDer) + field(proofSignature, signature);
    const QByteArray header = field(headerSha256WithRsa, proof) + field(headerSignedData, signedData);
    return QByteArray("Cr24") + littleEndian32(3) + littleEndian32(quint32(header.size())) + header + archive;
}

} // namespace HsCrxFile
