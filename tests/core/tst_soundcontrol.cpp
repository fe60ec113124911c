#include "hssoundcontrol.h"

#include <QFile>
#include <QTest>

// The test machine has no audio device (and the chime may be missing from this binary): the
// sound must then simply not be heard.
class TestSoundControl : public QObject {
    Q_OBJECT

private slots:
    void playsWithoutAudioDevice()
    {
        HsSoundControl sound;
        // The media back-end is loaded for the first chime, not at start-up.
        QVERIFY(!sound.hasPlayer());
        sound.playSoundNotification();
        QVERIFY(sound.hasPlayer());
        QTest::qWait(200);
        // A second request while the first may still be playing.
        sound.playSoundNotification();
        sound.playSoundNotification();
        // Long enough for the whole chime to be decoded when it is there.
        QTest::qWait(QFile::exists(QStringLiteral(":/sounds/notification.mp3")) ? 2000 : 200);
    }

    void singleInstance()
    {
        HsSoundControl* sound = HsSoundControl::instance();
        QCOMPARE(HsSoundControl::instance(), sound);
        QCOMPARE(sound->parent(), nullptr);
        QVERIFY(QMetaObject::invokeMethod(sound, "playSoundNotification"));
        QTest::qWait(100);
    }
};

QTEST_MAIN(TestSoundControl)
#include "tst_soundcontrol.moc"
