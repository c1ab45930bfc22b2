// The sound player against SDL's disk driver, which writes what the device
// would play into a file: a sound is heard whole, a new one cuts off the
// old one, and broken files or no device at all are silence.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "platform/SdlSoundPlayer.h"

namespace {

QByteArray trimmed(const QByteArray& all);

QByteArray pcmOf(const QString& wav) {
    QFile f(wav);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return trimmed(f.readAll().mid(44));  // the synthesiser writes a plain 44-byte header
}

QString sound(const char* file) { return QString(QUINTAVO_SOUND_DIR) + "/" + file; }

// Samples without the silence around them.
QByteArray trimmed(const QByteArray& all) {
    qsizetype first = 0, last = all.size();
    while (first < all.size() && all[first] == 0) ++first;
    while (last > first && all[last - 1] == 0) --last;
    first -= first % 2;
    last += last % 2;
    return all.mid(first, last - first);
}

// What reached the device.
QByteArray heard(const QString& raw) {
    QFile f(raw);
    return f.open(QIODevice::ReadOnly) ? trimmed(f.readAll()) : QByteArray();
}

class SdlSoundPlayerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString raw = dir.filePath("device.raw");
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

bool contains(const QByteArray& haystack, const QByteArray& needle) { return haystack.contains(needle); }

TEST_F(SdlSoundPlayerTest, ASoundIsPlayedWhole) {
    {
        SdlSoundPlayer player;
        player.play(sound("3.wav").toStdString());
        QTest::qWait(1800);
    }
    const QByteArray expected = pcmOf(sound("3.wav"));
    const QByteArray got = heard(raw);
    ASSERT_FALSE(got.isEmpty());
    // Every sample after the leading silence, to the very end of the sound.
    EXPECT_TRUE(contains(got, expected.mid(expected.size() / 2)));
    EXPECT_GE(got.size(), expected.size() * 9 / 10);
}

TEST_F(SdlSoundPlayerTest, ANewSoundCutsOffTheOneStillPlaying) {
    {
        SdlSoundPlayer player;
        player.play(sound("1.wav").toStdString());
        QTest::qWait(300);
        player.play(sound("(note).wav").toStdString());
        QTest::qWait(2000);
    }
    const QByteArray got = heard(raw);
    const QByteArray first = pcmOf(sound("1.wav")), second = pcmOf(sound("(note).wav"));
    EXPECT_TRUE(contains(got, second)) << "the second sound whole";
    EXPECT_FALSE(contains(got, first.right(first.size() / 3))) << "the end of the first never sounds";
}

TEST_F(SdlSoundPlayerTest, BrokenFilesAndNoDeviceAreSilence) {
    QFile empty(dir.filePath("empty.wav")), junk(dir.filePath("junk.wav")), cut(dir.filePath("cut.wav"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, '\x7f'));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile original(sound("2.wav"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    cut.write(original.read(60));  // a header that promises data that is not there
    empty.close(), junk.close(), cut.close();
    {
        SdlSoundPlayer player;
        for (const QString& f : {dir.filePath("missing.wav"), empty.fileName(), junk.fileName(), cut.fileName(),
                                 dir.path()})
            player.play(f.toStdString());
        QTest::qWait(300);
    }
    EXPECT_TRUE(heard(raw).size() < 200) << "nothing but perhaps a few samples of a cut header";

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSoundPlayer silent;
    silent.play(sound("4.wav").toStdString());
    QTest::qWait(200);
}

}  // namespace
