// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class HsProgramFile;
class QLockFile;
class QTimer;

// The GUI going over to its upgraded program file (HsProgramFile). Hidden in the tray, it starts
// the new file at once and comes back hidden; while a window of it is shown it does not take
// that window away under the person's hands: `pending` turns on, the main window offers
// "Restart to finish the update" (restart()), and the restart happens by itself once every
// window is hidden.
class HsProgramUpdate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // This process is the new program, started while the old one was hidden: it stays hidden.
    Q_PROPERTY(bool startsHidden READ startsHidden CONSTANT)

public:
    static constexpr int hiddenCheckMs = 1000;
    static constexpr const char* hiddenVariable = "HUSHWELL_START_HIDDEN";

    // `follow`: watch the program's file (the program itself); harnesses follow nothing.
    explicit HsProgramUpdate(bool follow, QObject* parent = nullptr);

    bool pending() const { return m_pending; }
    bool startsHidden() const { return m_startsHidden; }
    // The single-instance lock the new program takes over.
    void setLock(QLockFile* lock) { m_lock = lock; }

    // Whether no window of the program shows (the tray icon and its menu aside).
    static bool windowsHidden();

public slots:
    bool set_pending(bool pending);
    // Starts the new program in this process; returns only when that failed.
    void restart();

signals:
    void pendingChanged(bool pending);

private:
    void onReplaced();
    void restartNow(bool hidden);

    HsProgramFile* m_program = nullptr;
    QTimer* m_hiddenTimer = nullptr;
    QLockFile* m_lock = nullptr;
    bool m_pending = false;
    bool m_startsHidden = false;
};
