#include "hssoundcontrol.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

HsSoundControl* HsSoundControl::instance()
{
    static HsSoundControl* soundControl = new HsSoundControl;
    return soundControl;
}

HsSoundControl::HsSoundControl(QObject* parent)
    : QObject(parent)
{ }

HsSoundControl::~HsSoundControl()
{
    delete m_player;
    delete m_audioOutput;
}

void HsSoundControl::playSoundNotification()
{
    // Made on first use: the media back-end loads its plug-ins and probes the sound servers,
    // which would otherwise delay the first frame of the main window. The player starts as soon
    // as the clip has loaded.
    if (!m_player) {
        m_audioOutput = new QAudioOutput;
        m_audioOutput->setVolume(1.0f);
        m_player = new QMediaPlayer;
        m_player->setAudioOutput(m_audioOutput);
        m_player->setSource(QUrl(QStringLiteral("qrc:/sounds/notification.mp3")));
    }
    // While the clip plays, play() has no further effect.
    m_player->play();
}
