// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hspeerrights.h"

#include "hsbrowserprogram.h"
#include "hsconstants.h"
#include "hspeercheck.h"
#include "hsprotocol.h"

#include <QNetworkRequest>
#include <QStringList>
#include <QUrlQuery>
#include <QWebSocket>

namespace {
const QLatin1String chromiumScheme("chrome-extension");
const QLatin1String firefoxScheme("moz-extension");

QString schemeOf(const QString& origin)
{
    const int end = origin.indexOf(QLatin1String("://"));
    return end > 0 ? origin.left(end).toLower() : QString();
}

QString hostOf(const QString& origin)
{
    const int start = origin.indexOf(QLatin1String("://"));
    if (start < 0)
        return QString();
    const QString rest = origin.mid(start + 3);
    return rest.left(rest.indexOf(QLatin1Char('/'))).toLower();
}
} // namespace

bool HsPeerRights::mayConnect(const QString& origin)
{
    // Native programs send no Origin; browsers send one for every page and extension.
    if (origin.trimmed().isEmpty())
        return true;
    const QString scheme = schemeOf(origin);
    // Every Chromium-family browser gives our extension the same id.
    if (scheme == chromiumScheme)
        return hostOf(origin) == HsConstants::chromiumExtensionId;
    // Firefox gives each installed extension an id of its own per profile: none can be told apart.
    static const QStringList otherExtensionSchemes {
        firefoxScheme,
        QStringLiteral("extension"),
        QStringLiteral("safari-web-extension"),
    };
    return otherExtensionSchemes.contains(scheme);
}

HsPeerRights::Peer HsPeerRights::classify(
    const QString& origin, const QByteArray& userAgent, const QString& query, const QStringList& programs)
{
    Peer peer;
    if (origin.trimmed().isEmpty()) {
        // Only the processes behind the socket tell the user's own program from a browser whose
        // Origin another extension stripped; a socket whose processes are not known is not trusted.
        peer.listenOnly = programs.isEmpty();
        for (const QString& program : programs) {
            const QString browser = HsBrowserProgram::browserKey(program);
            if (!browser.isEmpty())
                peer.browser = browser;
            if (program.isEmpty() || !browser.isEmpty())
                peer.listenOnly = true;
        }
        return peer;
    }
    peer.listenOnly = true;
    const QString scheme = schemeOf(origin);
    if (scheme == firefoxScheme || (scheme != chromiumScheme && userAgent.contains("Firefox/"))) {
        peer.browser = HsProtocol::firefoxWord;
    } else if (scheme == chromiumScheme) {
        const QString said = QUrlQuery(query).queryItemValue(HsProtocol::browserQueryKey);
        peer.browser = HsProtocol::chromiumFamilyWord(said, userAgent);
    } else {
        peer.browser = HsProtocol::otherBrowserWord;
    }
    return peer;
}

HsPeerRights::Peer HsPeerRights::of(const QWebSocket* socket)
{
    // The server's socket carries the handshake's request: its address and every header.
    const QNetworkRequest request = socket->request();
    return classify(
        socket->origin(), request.rawHeader("User-Agent"), request.url().query(), HsPeerCheck::programsOf(socket));
}

bool HsPeerRights::isExtensionProof(QStringView proof)
{
    static const QByteArray expected = QByteArrayLiteral(HS_EXTENSION_PROOF);
    const QByteArray given = proof.toUtf8();
    if (expected.isEmpty() || given.size() != expected.size())
        return false;
    // Every byte is compared, so that the time taken tells nothing of how much matched.
    unsigned char differs = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        differs |= static_cast<unsigned char>(given.at(i) ^ expected.at(i));
    return differs == 0;
}
