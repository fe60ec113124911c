// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QAudioOutput;
class QMediaPlayer;

// Plays the notification chime. Without an audio device or a decoder the chime is simply not
// heard; nothing is reported.
class HsSoundControl : public QObject {
    Q_OBJECT

public:
    static HsSoundControl* instance();

    explicit HsSoundControl(QObject* parent = nullptr);
    ~HsSoundControl() override;

    Q_INVOKABLE void playSoundNotification();

    // The player, once the first chime has made it.
    const QMediaPlayer* player() const { return m_player; }

private:
    void releasePlayer();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audioOutput = nullptr;
};
