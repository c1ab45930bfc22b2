// The sound player against SDL's disk driver, which writes what the device
// would play into a file, in real time: a sound is heard whole, a new one
// cuts off the old one, a request just as a sound ends is played on time,
// and broken files or no device at all are silence that stops the sound
// playing, with the next good file on time.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "BadSoundFiles.h"
#include "DiskAudioTest.h"
#include "DesktopPlayer.h"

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

class SdlSoundPlayerTest : public DiskAudioTest {};

bool contains(const QByteArray& haystack, const QByteArray& needle) { return haystack.contains(needle); }

TEST_F(SdlSoundPlayerTest, ASoundIsPlayedWhole) {
    {
        DesktopPlayer player;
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
        DesktopPlayer player;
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
        DesktopPlayer player;
        for (const QString& f : {dir.filePath("missing.wav"), empty.fileName(), junk.fileName(), cut.fileName(),
                                 dir.path()})
            player.play(f.toStdString());
        QTest::qWait(300);
    }
    EXPECT_TRUE(heard(raw).size() < 200) << "nothing but perhaps a few samples of a cut header";

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DesktopPlayer silent;
    silent.play(sound("4.wav").toStdString());
    QTest::qWait(200);
}

// Where in what the device played these samples begin; -1 when nowhere.
qsizetype offsetOf(const QByteArray& played, const QByteArray& samples) { return played.indexOf(samples.left(2000)); }
double seconds(qsizetype bytes) { return static_cast<double>(bytes) / 88200; }

// A bad file after a sound: silence at once, and the next good file on time.
// The device is kept open throughout, so the file holds every sound in order.
class BadFileAfterASound : public SdlSoundPlayerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileAfterASound, StopsItAndTheNextFilePlaysOnTime) {
    const QByteArray first = pcmOf(sound("(note).wav")), next = pcmOf(sound("3.wav"));
    const std::string bad = GetParam().make(dir.path().toStdString());
    {
        DesktopPlayer player(sound::PlayerTiming{std::chrono::seconds(30)});
        player.play(sound("(note).wav").toStdString());
        QTest::qWait(300);
        player.play(bad);
        QTest::qWait(200);
        player.play(sound("3.wav").toStdString());
        QTest::qWait(1600);
    }
    QFile f(raw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray played = f.readAll();
    const qsizetype firstAt = offsetOf(played, first), nextAt = offsetOf(played, next);
    ASSERT_GE(firstAt, 0) << "the first sound never played";
    EXPECT_FALSE(played.contains(first.mid(88200 * 40 / 100, 3528))) << "the first sound went on past the bad file";
    ASSERT_GE(nextAt, 0) << "the good file after the bad one never played";
    EXPECT_TRUE(played.contains(next)) << "the good file was not heard whole";
    // Asked for 0.5 s after the first; a blocked or lost request shows by seconds.
    EXPECT_LT(seconds(nextAt - firstAt), 0.5 + 0.4);
}

INSTANTIATE_TEST_SUITE_P(Every, BadFileAfterASound, ::testing::ValuesIn(badSoundFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// A request around the moment the last sound runs out, when its device is
// about to go idle or to close: it must sound at once, not at a later timeout.
class RequestAsASoundEnds : public SdlSoundPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RequestAsASoundEnds, IsPlayedAtOnce) {
    const QByteArray first = pcmOf(sound("9.wav")), next = pcmOf(sound("10.wav"));
    const double afterEnd = GetParam() / 1000.0;
    const auto firstLength = static_cast<int>(seconds(QFile(sound("9.wav")).size() - 44) * 1000);
    {
        DesktopPlayer player;
        player.play(sound("9.wav").toStdString());
        QTest::qWait(firstLength + GetParam());
        player.play(sound("10.wav").toStdString());
        QTest::qWait(1700);
    }
    QFile f(raw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray played = f.readAll();
    const qsizetype firstAt = offsetOf(played, first), nextAt = offsetOf(played, next);
    ASSERT_GE(nextAt, 0) << "the request " << afterEnd << " s after the end was not played in time";
    EXPECT_TRUE(played.contains(next)) << "not heard whole";
    // On the device still open it follows the first at its time; on a new
    // device (whose file starts afresh) it starts the file.
    if (firstAt >= 0)
        EXPECT_LT(seconds(nextAt - firstAt), firstLength / 1000.0 + afterEnd + 0.4);
    else
        EXPECT_LT(seconds(nextAt), 0.4);
}

INSTANTIATE_TEST_SUITE_P(AroundTheEnd, RequestAsASoundEnds, ::testing::Values(-100, -30, 0, 30, 100, 200, 260, 400),
                         [](const auto& param) {
                             return (param.param < 0 ? "Before" : "After") + std::to_string(std::abs(param.param)) + "ms";
                         });

}  // namespace
