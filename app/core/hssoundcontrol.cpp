// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hssoundcontrol.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QUrl>

HsSoundControl* HsSoundControl::instance()
{
    static HsSoundControl* soundControl = [] {
        auto* control = new HsSoundControl;
        // Never destroyed, but its player goes while the application still exists: the media
        // back-end's threads must not run on into the program's exit.
        qAddPostRoutine([] { instance()->releasePlayer(); });
        return control;
    }();
    return soundControl;
}

HsSoundControl::HsSoundControl(QObject* parent)
    : QObject(parent)
{ }

HsSoundControl::~HsSoundControl()
{
    releasePlayer();
}

void HsSoundControl::playSoundNotification()
{
    // Made on first use: the media back-end loads its plug-ins and probes the sound servers,
    // which would otherwise delay the first frame of the main window. The player starts as soon
    // as the clip has loaded.
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_audioOutput = new QAudioOutput(this);
        m_audioOutput->setVolume(1.0f);
        m_player->setAudioOutput(m_audioOutput);
        m_player->setSource(QUrl(QStringLiteral("qrc:/sounds/notification.mp3")));
    }
    // While the clip plays, play() has no further effect.
    m_player->play();
}

void HsSoundControl::releasePlayer()
{
    if (!m_player)
        return;
    // Qt 6.4's GStreamer player, deleted while it holds a clip, frees its own fields before it
    // takes down its pipeline, whose last calls then land in freed memory: the clip is let go
    // first, while the player is whole. The player goes before its output.
    m_player->stop();
    m_player->setSource(QUrl());
    delete m_player;
    m_player = nullptr;
    delete m_audioOutput;
    m_audioOutput = nullptr;
}
