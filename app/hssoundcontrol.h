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

    Q_INVOKABLE void playSoundNotification();

    // Whether the player exists yet (it is made for the first chime).
    bool hasPlayer() const { return m_player != nullptr; }

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audioOutput = nullptr;
};
