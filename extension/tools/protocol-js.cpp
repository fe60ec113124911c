// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the extension's protocol.js, the part of hushwell-server's protocol the extension speaks,
// from HsProtocol itself, so that the server and the extension cannot speak two versions of it:
//   hushwell-protocol-js <out.js>
#include "hsprotocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

namespace {
QByteArray json(const QJsonValue& value)
{
    // A document holds only an array or an object: the value is the array's one element.
    const QByteArray array = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray exported(const char* name, const QJsonValue& value)
{
    return QByteArray("export const ") + name + " = " + json(value) + ";\n";
}
} // namespace

int main(int argc, char* argv[])
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: hushwell-protocol-js <out.js>\n";
        return 2;
    }

    // Each brand with its browser's word, in the order they are looked for.
    QJsonArray brands;
    for (const HsProtocol::Browser& browser : HsProtocol::knownBrowsers) {
        for (const QLatin1String brand : browser.brands) {
            if (!brand.isEmpty())
                brands.append(QJsonArray { brand, browser.word });
        }
    }

    QByteArray text = "// Written by the build from hushwell-server's protocol (common/hsprotocol.h).\n";
    text += exported("PORT", HsProtocol::port);
    text += exported("EXTENSION_PROOF_PREFIX", HsProtocol::extensionProofPrefix);
    text += exported("WANT_BLOCK_END", HsProtocol::wantBlockEnd);
    text += exported("BLOCK_END_PREFIX", HsProtocol::blockEndPrefix);
    text += exported("ATTEMPT_PREFIX", HsProtocol::attemptPrefix);
    text += exported("ATTEMPTS_TODAY_PREFIX", HsProtocol::attemptsTodayPrefix);
    text += exported("BROWSER_QUERY_KEY", HsProtocol::browserQueryKey);
    text += "// [brand of navigator.userAgentData, the browser's word], the first match counts.\n";
    text += exported("CHROMIUM_BRANDS", brands);

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        err << "hushwell-protocol-js: cannot write " << file.fileName() << ": " << file.errorString() << "\n";
        return 1;
    }
    return 0;
}
