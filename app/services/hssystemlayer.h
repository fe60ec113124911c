// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

class QLocalSocket;

// Whether strict mode's system layer runs: hushwell-guard answers on its socket and may write
// the hosts file. Then a running block holds in every browser and program of the machine, for
// every user of it, except for what only the extension can tell (paths, white lists).
class HsSystemLayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool on READ on NOTIFY onChanged)

public:
    // The guard answers at once; one that does not is taken as off.
    static constexpr int answerTimeoutMs = 2000;

    explicit HsSystemLayer(const QString& socketPath, QObject* parent = nullptr);

    bool on() const { return m_on; }

public slots:
    // Asks the guard again, without waiting for its answer.
    void check();

signals:
    void onChanged(bool on);

private:
    bool set_on(bool on);
    void finish(bool on);

    QString m_socketPath;
    QLocalSocket* m_socket = nullptr;
    bool m_on = false;
};
