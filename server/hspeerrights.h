// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

class QWebSocket;

// What a peer of the server may do, told from its WebSocket handshake and the program behind it.
// The user's own programs (the GUI, scripts) send no Origin and keep every right. Browser
// extensions send their own origin: they may listen to the block state but never steer or read
// the rules, since anything that runs in a browser (an extension page's console, another
// extension) shares that origin scheme. Of the Chromium-family extensions only our own id may
// connect at all; ordinary web pages never may. Headers are the browser's to change, though
// (another extension can strip the Origin), so a socket that a browser's process holds, or one
// whose processes are not all known, only listens whatever it sends.
class HsPeerRights {
public:
    struct Peer {
        // Hears the block state after the extension hello; every other text is ignored.
        bool listenOnly = true;
        // The browser behind the socket, for the GUI's list of covered browsers: "chrome",
        // "chromium", "edge", "opera", "yandex", "vivaldi", "firefox" or "other"; empty for a
        // program that runs in no browser.
        QString browser;
    };

    HsPeerRights() = delete;

    // At the handshake, from the Origin header alone.
    static bool mayConnect(const QString& origin);
    // `query` is the request's query string: our Chromium extension names its browser there
    // ("browser=chrome"), which the user agent of several Chromium-family browsers does not.
    // `programs` are the executables of the processes that hold the peer's socket, an empty one
    // for a process whose program could not be read.
    static Peer classify(
        const QString& origin, const QByteArray& userAgent, const QString& query, const QStringList& programs);
    // The same for an open socket that the server accepted.
    static Peer of(const QWebSocket* socket);
    // Whether `proof`, from an extension's hello, is the one this build gave our own extension.
    static bool isExtensionProof(QStringView proof);
};
