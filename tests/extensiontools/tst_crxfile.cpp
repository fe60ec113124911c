// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hscrxfile.h"
#include "testfiles.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
// A reader of the few protocol-buffer messages the file's header holds, written apart from the
// writer: field number to the length-delimited values under it, in order.
QMultiMap<quint64, QByteArray> fields(const QByteArray& message, bool* ok)
{
    QMultiMap<quint64, QByteArray> found;
    qsizetype at = 0;
    const auto varint = [&](quint64* value) {
        *value = 0;
        for (int shift = 0; shift < 64 && at < message.size(); shift += 7) {
            const auto byte = quint8(message.at(at++));
            *value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    };
    *ok = true;
    while (at < message.size()) {
        quint64 key = 0;
        quint64 length = 0;
        if (!varint(&key) || (key & 7) != 2 || !varint(&length) || at + qsizetype(length) > message.size()) {
            *ok = false;
            return found;
        }
        found.insert(key >> 3, message.mid(at, qsizetype(length)));
        at += qsizetype(length);
    }
    return std::as_const(found);
}

// openssl's verdict on `signature` over `data` with the public key in DER form.
bool verifies(const QByteArray& publicKey, const QByteArray& signature, const QByteArray& data)
{
    QTemporaryDir dir;
    TestFiles::write(dir.filePath("key.der"), publicKey);
    TestFiles::write(dir.filePath("signature"), signature);
    TestFiles::write(dir.filePath("data"), data);
    QProcess openssl;
    openssl.start(QStringLiteral(HUSHWELL_OPENSSL),
        { "dgst", "-sha256", "-keyform", "DER", "-verify", dir.filePath("key.der"), "-signature",
            dir.filePath("signature"), dir.filePath("data") });
    return openssl.waitForFinished(20000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}
} // namespace

// The signed Chromium package that hushwell-crx makes of the build's archive (as strict mode's
// install does), as Chromium reads it: "Cr24", format 3, a header with our public key, a signature
// over the signed data and the archive, and the archive itself.
class TestCrxFile : public QObject {
    Q_OBJECT

private slots:
    void buildsPackageIsSignedByTheBuildsKey();
    void idComesFromThePublicKey();
    void longFieldNumbersAndLengths();
};

void TestCrxFile::buildsPackageIsSignedByTheBuildsKey()
{
    const QString archive = QStringLiteral(HUSHWELL_EXTENSION_DIR "/hushwell-chromium.zip");
    QTemporaryDir dir;
    QProcess sign;
    sign.start(QStringLiteral(HUSHWELL_CRX_TOOL),
        { QStringLiteral(HUSHWELL_OPENSSL), QStringLiteral(HUSHWELL_SIGNING_KEY), archive, dir.filePath("out.crx") });
    QVERIFY(sign.waitForFinished(60000));
    QCOMPARE(sign.exitCode(), 0);
    const QByteArray crx = TestFiles::read(dir.filePath("out.crx"));
    const QByteArray zip = TestFiles::read(archive);
    const QByteArray publicKey = TestFiles::read(QStringLiteral(HUSHWELL_PUBLIC_KEY));
    QVERIFY(!zip.isEmpty() && !publicKey.isEmpty());

    QVERIFY(crx.startsWith("Cr24"));
    QCOMPARE(qFromLittleEndian<quint32>(crx.constData() + 4), 3u);
    const quint32 headerSize = qFromLittleEndian<quint32>(crx.constData() + 8);
    QVERIFY(12 + qsizetype(headerSize) < crx.size());
    const QByteArray header = crx.mid(12, headerSize);
    QCOMPARE(crx.mid(12 + headerSize), zip);

    bool ok = false;
    const auto headerFields = fields(header, &ok);
    QVERIFY(ok);
    // One RSA proof (field 2) and the signed data (field 10000), nothing else.
    QCOMPARE(headerFields.keys(), (QList<quint64> { 2, 10000 }));
    const auto proof = fields(headerFields.value(2), &ok);
    QVERIFY(ok);
    QCOMPARE(proof.value(1), publicKey);
    const QByteArray signature = proof.value(2);
    QCOMPARE(signature.size(), 256); // RSA-2048
    const QByteArray signedData = headerFields.value(10000);
    const auto signedFields = fields(signedData, &ok);
    QVERIFY(ok);
    QCOMPARE(signedFields.value(1), QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).left(16));

    QByteArray signedBytes("CRX3 SignedData\0", 16);
    QByteArray length(4, '\0');
    qToLittleEndian(quint32(signedData.size()), length.data());
    signedBytes += length + signedData + zip;
    QVERIFY(verifies(publicKey, signature, signedBytes));
    // The check means something: one byte of the archive changed, and it fails.
    signedBytes[signedBytes.size() - 1] = char(signedBytes.back() ^ 1);
    QVERIFY(!verifies(publicKey, signature, signedBytes));
}

// The id Chromium gives the package is the build's, which the manifests, the policy files and the
// GUI use.
void TestCrxFile::idComesFromThePublicKey()
{
    const QByteArray publicKey = TestFiles::read(QStringLiteral(HUSHWELL_PUBLIC_KEY));
    QCOMPARE(HsCrxFile::extensionId(publicKey), QStringLiteral(HUSHWELL_CHROMIUM_ID));
    QCOMPARE(HsCrxFile::crxId(publicKey).size(), 16);
    // 0-f as a-p, digit for digit.
    QCOMPARE(HsCrxFile::extensionId(QByteArray()), QStringLiteral("odlameecjipmbmbejkplpemijjgpljce"));
}

// The signed data's field number (10000) and a key longer than 127 bytes take multi-byte varints.
void TestCrxFile::longFieldNumbersAndLengths()
{
    const QByteArray key(300, 'k');
    const QByteArray signedData = HsCrxFile::signedData(QByteArray(16, 'i'));
    const QByteArray file = HsCrxFile::assemble(key, QByteArray(200, 's'), signedData, "archive");
    const quint32 headerSize = qFromLittleEndian<quint32>(file.constData() + 8);
    QCOMPARE(file.mid(12 + headerSize), QByteArray("archive"));
    bool ok = false;
    const auto header = fields(file.mid(12, headerSize), &ok);
    QVERIFY(ok);
    QCOMPARE(header.value(10000), signedData);
    QVERIFY(file.mid(12, headerSize).contains(QByteArray("\x82\xf1\x04", 3)));
    const auto proof = fields(header.value(2), &ok);
    QCOMPARE(proof.value(1), key);
    QCOMPARE(proof.value(2), QByteArray(200, 's'));
}

QTEST_GUILESS_MAIN(TestCrxFile)
#include "tst_crxfile.moc"
