// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QStringList>
#include <QWebSocket>

// A WebSocket peer for tests (an extension, a GUI or a stranger) that records every text.
class WsPeer : public QObject {
    Q_OBJECT

public:
    explicit WsPeer(const QString& origin = QString(), QObject* parent = nullptr);

    // The hello of our own extension, with this build's proof.
    static QString provenHello() { return QStringLiteral("extension-" HUSHWELL_EXTENSION_PROOF); }

    bool open(const QString& url = QStringLiteral("ws://localhost:40000"), int timeoutMs = 5000);
    // With the request's headers (a browser's User-Agent) in the handshake.
    bool open(const QNetworkRequest& request, int timeoutMs = 5000);
    void send(const QString& text) { m_socket.sendTextMessage(text); }
    void close();

    // Waits until at least `count` texts have arrived in total.
    bool waitForTexts(int count, int timeoutMs = 5000);
    // Waits `ms` and reports whether anything arrived meanwhile (for "nothing is pushed").
    bool receivesNothingWithin(int ms = 300);
    // Pings the server and waits for its pong, which it sends only once it has handled every
    // text this peer sent before: whatever those caused to be sent here has arrived by then.
    bool sync(int timeoutMs = 5000);
    // sync(), and whether nothing arrived meanwhile.
    bool receivesNothingMore(int timeoutMs = 5000);
    QStringList texts() const { return m_texts; }
    QString last() const { return m_texts.isEmpty() ? QString() : m_texts.last(); }
    QStringList takeTexts();
    QWebSocket& socket() { return m_socket; }

private:
    QWebSocket m_socket;
    QStringList m_texts;
};
