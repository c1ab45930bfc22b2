// The sound player against SDL's disk driver, which writes what the device
// would play into a file, in real time: a sound is heard whole, a new one
// cuts off the old one, a request just as a sound ends is played on time,
// and broken files or no device at all are silence that stops the sound
// playing, with the next good file on time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "BadSoundFiles.h"
#include "DesktopPlayer.h"
#include "DiskAudioTest.h"
#include "TestWavs.h"

namespace {

using namespace std::chrono_literals;
using testfiles::readFile;

// Samples without the silence around them.
std::string trimmed(const std::string& all) {
    std::size_t first = 0, last = all.size();
    while (first < all.size() && all[first] == 0) ++first;
    while (last > first && all[last - 1] == 0) --last;
    first -= first % 2;
    last += last % 2;
    return all.substr(first, last - first);
}

std::string pcmOf(const std::string& wav) {
    const std::string file = readFile(wav);
    EXPECT_GT(file.size(), 44u) << wav;
    return trimmed(file.substr(std::min<std::size_t>(44, file.size())));  // the synthesiser writes a plain 44-byte header
}

std::string sound(const char* file) { return std::string(QUINTAVO_SOUND_DIR) + "/" + file; }

class SdlSoundPlayerTest : public DiskAudioTest {};

bool contains(const std::string& haystack, const std::string& needle) { return haystack.find(needle) != std::string::npos; }

TEST_F(SdlSoundPlayerTest, ASoundIsPlayedWhole) {
    {
        DesktopPlayer player;
        player.play(sound("3.wav"));
        std::this_thread::sleep_for(1800ms);
    }
    const std::string expected = pcmOf(sound("3.wav"));
    const std::string got = trimmed(heard());
    ASSERT_FALSE(got.empty());
    // Every sample after the leading silence, to the very end of the sound.
    EXPECT_TRUE(contains(got, expected.substr(expected.size() / 2)));
    EXPECT_GE(got.size(), expected.size() * 9 / 10);
}

TEST_F(SdlSoundPlayerTest, ANewSoundCutsOffTheOneStillPlaying) {
    {
        DesktopPlayer player;
        player.play(sound("1.wav"));
        std::this_thread::sleep_for(300ms);
        player.play(sound("(note).wav"));
        std::this_thread::sleep_for(2000ms);
    }
    const std::string got = trimmed(heard());
    const std::string first = pcmOf(sound("1.wav")), second = pcmOf(sound("(note).wav"));
    EXPECT_TRUE(contains(got, second)) << "the second sound whole";
    EXPECT_FALSE(contains(got, first.substr(first.size() - first.size() / 3))) << "the end of the first never sounds";
}

TEST_F(SdlSoundPlayerTest, BrokenFilesAndNoDeviceAreSilence) {
    const std::string empty = dir.file("empty.wav"), junk = dir.file("junk.wav"), cut = dir.file("cut.wav");
    ASSERT_TRUE(testfiles::writeFile(empty, ""));
    ASSERT_TRUE(testfiles::writeFile(junk, std::string(5000, '\x7f')));
    const std::string original = readFile(sound("2.wav"));
    ASSERT_GE(original.size(), 60u);
    ASSERT_TRUE(testfiles::writeFile(cut, original.substr(0, 60)));  // a header that promises data that is not there
    {
        DesktopPlayer player;
        for (const std::string& f : {dir.file("missing.wav"), empty, junk, cut, dir.path()}) player.play(f);
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_TRUE(trimmed(heard()).size() < 200) << "nothing but perhaps a few samples of a cut header";

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DesktopPlayer silent;
    silent.play(sound("4.wav"));
    std::this_thread::sleep_for(200ms);
}

// Where in what the device played these samples begin; -1 when nowhere.
long long offsetOf(const std::string& played, const std::string& samples) {
    const std::size_t at = played.find(samples.substr(0, 2000));
    return at == std::string::npos ? -1 : static_cast<long long>(at);
}
double seconds(long long bytes) { return static_cast<double>(bytes) / 88200; }

// A bad file after a sound: silence at once, and the next good file on time.
// The device is kept open throughout, so the file holds every sound in order.
class BadFileAfterASound : public SdlSoundPlayerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileAfterASound, StopsItAndTheNextFilePlaysOnTime) {
    const std::string first = pcmOf(sound("(note).wav")), next = pcmOf(sound("3.wav"));
    const std::string bad = GetParam().make(dir.path());
    {
        DesktopPlayer player(sound::PlayerTiming{std::chrono::seconds(30)});
        player.play(sound("(note).wav"));
        std::this_thread::sleep_for(300ms);
        player.play(bad);
        std::this_thread::sleep_for(200ms);
        player.play(sound("3.wav"));
        std::this_thread::sleep_for(1600ms);
    }
    const std::string played = heard();
    const long long firstAt = offsetOf(played, first), nextAt = offsetOf(played, next);
    ASSERT_GE(firstAt, 0) << "the first sound never played";
    EXPECT_FALSE(contains(played, first.substr(88200 * 40 / 100, 3528))) << "the first sound went on past the bad file";
    ASSERT_GE(nextAt, 0) << "the good file after the bad one never played";
    EXPECT_TRUE(contains(played, next)) << "the good file was not heard whole";
    // Asked for 0.5 s after the first; a blocked or lost request shows by seconds.
    EXPECT_LT(seconds(nextAt - firstAt), 0.5 + 0.4);
}

INSTANTIATE_TEST_SUITE_P(Every, BadFileAfterASound, ::testing::ValuesIn(badSoundFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// A request around the moment the last sound runs out, when its device is
// about to go idle or to close: it must sound at once, not at a later timeout.
class RequestAsASoundEnds : public SdlSoundPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RequestAsASoundEnds, IsPlayedAtOnce) {
    const std::string first = pcmOf(sound("9.wav")), next = pcmOf(sound("10.wav"));
    const double afterEnd = GetParam() / 1000.0;
    const auto firstLength = static_cast<int>(seconds(static_cast<long long>(readFile(sound("9.wav")).size()) - 44) * 1000);
    {
        DesktopPlayer player;
        player.play(sound("9.wav"));
        std::this_thread::sleep_for(std::chrono::milliseconds(firstLength + GetParam()));
        player.play(sound("10.wav"));
        std::this_thread::sleep_for(1700ms);
    }
    const std::string played = heard();
    const long long firstAt = offsetOf(played, first), nextAt = offsetOf(played, next);
    ASSERT_GE(nextAt, 0) << "the request " << afterEnd << " s after the end was not played in time";
    EXPECT_TRUE(contains(played, next)) << "not heard whole";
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
