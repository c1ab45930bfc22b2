// The sound systems live in modules loaded when the player first asks for
// them, here against SDL's disk driver: the sounds asked while the module
// loads are heard, the last one; the game loads the module once its window
// is up, before any sound; a missing module is silence.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "DesktopPlayer.h"
#include "DiskAudioTest.h"
#include "shells/qt/QtPlatform.h"
#include "sound/LoadedOutput.h"

namespace {

QString sound(const char* file) { return QString(QUINTAVO_SOUND_DIR) + "/" + file; }

class SoundModulesTest : public DiskAudioTest {
protected:
    // What reached the device, and the last samples of a sound file.
    QByteArray heard() {
        QFile f(raw);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray endOf(const char* file) {
        QFile f(sound(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray pcm = f.readAll().mid(44);  // the renderer writes a plain 44-byte header
        while (!pcm.isEmpty() && pcm.back() == 0) pcm.chop(1);
        return pcm.right(4000);
    }
};

TEST_F(SoundModulesTest, TheSoundsAskedWhileTheModuleLoadsAreHeardTheLastOne) {
    // The device is closed after each sound, and the disk driver starts its
    // file anew at each opening: what one sound left is read before the next.
    QByteArray first, second;
    {
        DesktopPlayer player;  // the modules beside this program, as beside the game
        player.play(sound("1.wav").toStdString());
        player.play(sound("5.wav").toStdString());  // before the module can be there
        QTest::qWait(2200);
        first = heard();
        player.play(sound("6.wav").toStdString());  // with the module loaded
        QTest::qWait(2200);
    }
    second = heard();
    EXPECT_FALSE(first.contains(endOf("1.wav"))) << "replaced before it could sound";
    EXPECT_TRUE(first.contains(endOf("5.wav")));
    EXPECT_TRUE(second.contains(endOf("6.wav")));
}

// Whether SDL's output module is mapped into this process.
bool moduleLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("quintavo_sdl_sound.so");
}

TEST_F(SoundModulesTest, TheGameLoadsTheModuleBeforeAnySoundAndPlaysNothing) {
    if (moduleLoaded()) GTEST_SKIP() << "an earlier test in this process loaded the module";
    {
        QtPlatform platform{[](window::Controller&) -> window::Shell& { std::abort(); }};  // no window is needed for sound
        platform.windowShown();
        platform.windowShown();  // a second call changes nothing
        for (int i = 0; i < 100 && !moduleLoaded(); ++i) QTest::qWait(50);
        EXPECT_TRUE(moduleLoaded());
        QTest::qWait(200);
        EXPECT_TRUE(heard().isEmpty()) << "preloading plays nothing";
        platform.playSound(sound("6.wav").toStdString());
        QTest::qWait(2200);
    }
    EXPECT_TRUE(heard().contains(endOf("6.wav")));
}

TEST_F(SoundModulesTest, NoModuleIsSilence) {
    {
        sound::SoundPlayer player(std::make_unique<sound::LoadedOutput>(dir.filePath("missing.so").toStdString()));
        for (int i = 0; i < 3; ++i) player.play(sound("2.wav").toStdString());
        QTest::qWait(300);
    }
    EXPECT_TRUE(heard().isEmpty());
}

}  // namespace
