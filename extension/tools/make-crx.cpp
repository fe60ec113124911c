// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Packs the Chromium extension for a policy install:
//   hushwell-crx <openssl> <private key.pem> <extension.zip> <out.crx>
// openssl does the key work (the public half, the signature); this program lays out the file.
#include "hscrxfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>

namespace {
// Runs openssl with `input` on its standard input; its standard output, or an empty array.
QByteArray openssl(const QString& program, const QStringList& args, const QByteArray& input, QString* error)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("cannot start %1").arg(program);
        return {};
    }
    process.write(input);
    // The end of input tells openssl that the data is whole; without it dgst would go on waiting
    // for more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    const QByteArray output = process.readAllStandardOutput();
    // Empty output counts as a failure even when openssl exits with 0, so callers need only test
    // the returned array for emptiness.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || output.isEmpty()) {
        *error = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return output;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4) {
        err << "usage: hushwell-crx <openssl> <private key.pem> <extension.zip> <out.crx>\n";
        // Wrong usage exits with 2, every later failure with 1.
        return 2;
    }
    const QString& program = args.at(0);
    const QString& key = args.at(1);
    QFile archiveFile(args.at(2));
    if (!archiveFile.open(QIODevice::ReadOnly)) {
        err << "hushwell-crx: cannot read " << archiveFile.fileName() << "\n";
        return 1;
    }
    const QByteArray archive = archiveFile.readAll();

    QString error;
    // The public half comes back as DER bytes. The same bytes give the extension's id and go into
    // the file, so the two agree.
    const QByteArray publicKey = openssl(program,
        { QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"), QStringLiteral("-outform"),
            QStringLiteral("DER") },
        {}, &error);
    if (publicKey.isEmpty()) {
        err << "hushwell-crx: cannot read the key " << key << ": " << error << "\n";
        return 1;
    }
    const QByteArray signedData = HsCrxFile::signedData(HsCrxFile::crxId(publicKey));
    // With no file named, dgst reads what it signs from standard input. The signature covers
    // signedData and the archive, so assemble() must get those very bytes again; a change to
    // either after this point would make the signature wrong.
    const QByteArray signature
        = openssl(program, { QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"), key },
            HsCrxFile::signingInput(signedData, archive), &error);
    if (signature.isEmpty()) {
        err << "hushwell-crx: signing failed: " << error << "\n";
        return 1;
    }

    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed run
    // leaves an earlier package at this path as it was.
    QSaveFile out(args.at(3));
    if (!out.open(QIODevice::WriteOnly) || out.write(HsCrxFile::assemble(publicKey, signature, signedData, archive)) < 0
        || !out.commit()) {
        err << "hushwell-crx: cannot write " << out.fileName() << "\n";
        return 1;
    }
    return 0;
}
