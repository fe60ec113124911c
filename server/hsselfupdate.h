// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class HsProgramFile;
class HsServer;
class QHostAddress;

// Takes the running server over to its upgraded program: once the package replaced the file,
// the rules are saved and the new file runs in this process, with the same rules file, the same
// running block, the single-instance lock and the listening sockets, so that no connection
// attempt meets a closed port and no other server can step in. Peers see their connection
// close and come back as after any restart; the new program accepts what it was built to (the
// Chromium extension's id among it).
class HsSelfUpdate : public QObject {
    Q_OBJECT

public:
    HsSelfUpdate(HsServer* server, QObject* parent = nullptr);

    // In the new program: the listening socket for `address` and `port` that the old one handed
    // over, -1 when there is none.
    static int takeListener(const QHostAddress& address, quint16 port);

private:
    void onReplaced();

    HsServer* m_server = nullptr;
    HsProgramFile* m_program = nullptr;
};
