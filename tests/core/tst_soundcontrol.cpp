// SPDX-FileCopyrightText: 2026 Corvantis
// SPDX-License-Identifier: GPL-3.0-or-later

#include "eventwait.h"
#include "hssoundcontrol.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTest>

// The test machine has no audio device: the chime must still be set up as the program plays it,
// decode and play through, and neither the player nor the missing device may raise an error; a
// player let go while it plays, or at the application's end, must not crash.
class TestSoundControl : public QObject {
    Q_OBJECT

private slots:
    void playsTheChimeAtFullVolume()
    {
        HsSoundControl sound;
        // The media back-end is loaded for the first chime, not at start-up.
        QVERIFY(!sound.player());
        sound.playSoundNotification();
        const QMediaPlayer* player = sound.player();
        QVERIFY(player);
        QSignalSpy errors(player, &QMediaPlayer::errorOccurred);

        QCOMPARE(player->source(), QUrl(QStringLiteral("qrc:/sounds/notification.mp3")));
        QVERIFY(player->audioOutput());
        QCOMPARE(player->audioOutput()->volume(), 1.0f);
        QVERIFY(!player->audioOutput()->isMuted());
        QCOMPARE(player->error(), QMediaPlayer::NoError);

        // The clip is found and decoded, and it plays.
        QVERIFY(waitUntil([player] {
            return player->mediaStatus() != QMediaPlayer::NoMedia
                && player->mediaStatus() != QMediaPlayer::LoadingMedia;
        }));
        QVERIFY(player->mediaStatus() != QMediaPlayer::InvalidMedia);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        QVERIFY2(player->duration() > 500, qPrintable(QString::number(player->duration())));

        // A second request while it plays changes nothing.
        sound.playSoundNotification();
        QCOMPARE(sound.player(), player);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);

        // It plays to its end without an error; the next block's chime plays it again.
        QVERIFY(waitUntil([player] { return player->mediaStatus() == QMediaPlayer::EndOfMedia; }));
        QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
        sound.playSoundNotification();
        QCOMPARE(sound.player(), player);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(player->error(), QMediaPlayer::NoError);
    }

    // The program's own instance lives to the end; its player goes while the application does,
    // here while it still loads the clip.
    void singleInstance()
    {
        HsSoundControl* sound = HsSoundControl::instance();
        QCOMPARE(HsSoundControl::instance(), sound);
        QCOMPARE(sound->parent(), nullptr);
        // The scenes call it by name.
        QVERIFY(QMetaObject::invokeMethod(sound, "playSoundNotification"));
        QVERIFY(sound->player());
        QCOMPARE(sound->player()->source(), QUrl(QStringLiteral("qrc:/sounds/notification.mp3")));
    }
};

QTEST_MAIN(TestSoundControl)
#include "tst_soundcontrol.moc"
