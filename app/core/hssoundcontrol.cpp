// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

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

void HsSoundControl::playSoundNotification()
{
    // Made on first use: the media back-end loads its plug-ins and probes the sound servers,
    // which would otherwise delay the first frame of the main window. The player starts as soon
    // as the clip has loaded.
    if (!m_player) {
        // Children in this order, so the player goes before its output.
        m_player = new QMediaPlayer(this);
        m_audioOutput = new QAudioOutput(this);
        m_audioOutput->setVolume(1.0f);
        m_player->setAudioOutput(m_audioOutput);
        m_player->setSource(QUrl(QStringLiteral("qrc:/sounds/notification.mp3")));
    }
    // While the clip plays, play() has no further effect.
    m_player->play();
}
