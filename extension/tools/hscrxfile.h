// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Chromium's packed extension, format 3: "Cr24", the format number, a header (a small protocol
// buffer carrying the public key, the signature and the signed data) and the zip archive. The
// signature is RSA with SHA-256 over the signed data and the archive; the extension's id is the
// first 16 bytes of the SHA-256 of the public key.
namespace HsCrxFile {

// The 16 bytes of the id, from the public key in DER form.
QByteArray crxId(const QByteArray& publicKeyDer);
// The same id as Chromium writes it: each hex digit 0-f as a letter a-p.
QString extensionId(const QByteArray& publicKeyDer);
// The signed header data: a message with the crx id as its field 1.
QByteArray signedData(const QByteArray& crxId);
// What is signed: a fixed tag, the signed data's length and the signed data, then the archive.
QByteArray signingInput(const QByteArray& signedData, const QByteArray& archive);
// The whole file.
QByteArray assemble(const QByteArray& publicKeyDer, const QByteArray& signature, const QByteArray& signedData,
    const QByteArray& archive);

} // namespace HsCrxFile
