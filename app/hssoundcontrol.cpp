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
    , m_player(new QMediaPlayer)
    , m_audioOutput(new QAudioOutput)
{
    m_audioOutput->setVolume(1.0f);
    m_player->setAudioOutput(m_audioOutput);
    m_player->setSource(QUrl(QStringLiteral("qrc:/sounds/notification.mp3")));
}

HsSoundControl::~HsSoundControl()
{
    delete m_player;
    delete m_audioOutput;
}

void HsSoundControl::playSoundNotification()
{
    // While the clip plays, play() has no further effect.
    m_player->play();
}
