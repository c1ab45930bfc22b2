// The WASAPI output under Wine, driven as the player drives it: on a device
// (WasapiOutput*, run by with-sink.sh on a null sink) a sound plays out, is
// fed in pieces a buffer long and is silenced at once; on a machine with no
// sound device (NoSoundDevice*, run with no server and no ALSA device) there
// is none to open, and the player stays silent and goes on, as it does when
// the sound server goes away under it (SoundServerGoesAway*, a run of its own
// whose server with-sink.sh stops when asked).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <thread>

#include "ProgramFolder.h"
#include "SpyOutput.h"
#include "TestWavs.h"
#include "sound/SoundFile.h"
#include "sound/SoundPlayer.h"
#include "sound/WasapiSoundOutput.h"

namespace {

using namespace std::chrono_literals;
using sound::WasapiOptions;
using sound::WasapiSoundOutput;

std::span<const std::uint8_t> bytesOf(const std::string& pcm) {
    return {reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size()};
}

std::chrono::milliseconds lengthOf(std::size_t bytes) {
    return std::chrono::milliseconds(bytes * 1000 / sound::BytesPerSecond);
}

// Looks at the device as the player does, until it holds nothing; false
// when it never ran out (a watchdog, not a measure).
bool playOut(WasapiSoundOutput& out, sound::SoundOutput::Device device) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (const std::size_t bytes = out.queued(device)) {
        if (out.lost(device) || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::clamp<std::chrono::milliseconds>(lengthOf(bytes), 2ms, 200ms));
    }
    return !out.lost(device);
}

struct OptionsCase {
    const char* name;
    WasapiOptions options;
};

void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

class WasapiOutput : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(WasapiOutput, PlaysASoundOutInPiecesAndIsSilencedAtOnce) {
    const WasapiOptions& options = GetParam().options;
    WasapiSoundOutput out(options);
    ASSERT_TRUE(out.restart()) << "no sound device: is the tests' sound server up?";
    const auto device = out.open();
    ASSERT_NE(device, 0u);
    const auto shape = out.shapeOf(device);
    ASSERT_GT(shape.bufferFrames, 0u);
    if (options.systemConverts) {
        EXPECT_EQ(shape.format, sound::MixFormat{}) << "Wine converts the player's own format";
    }
    // Never less than was asked for.
    EXPECT_GE(shape.bufferFrames * 1000ull, static_cast<unsigned long long>(options.buffer.count()) * shape.format.rate);

    const std::string pcm = testfiles::tone(0.6, 440);
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    const std::size_t first = out.queued(device);
    EXPECT_GT(first, 0u);
    // The sound is longer than the buffer: the player is told how much of
    // it is still to play, what the stream holds and what is still to write.
    EXPECT_GT(first, pcm.size() / 2);
    EXPECT_LE(first, pcm.size());
    EXPECT_TRUE(playOut(out, device)) << "the sound never played out";

    // Again on the same device, cut off this time: nothing is left queued.
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    EXPECT_GT(out.queued(device), 0u);
    std::this_thread::sleep_for(100ms);
    EXPECT_GT(out.queued(device), 0u);  // still playing, written on by the output
    out.silence(device);
    EXPECT_EQ(out.queued(device), 0u);
    EXPECT_FALSE(out.lost(device));
    // And it still plays after the cut, with nothing of the old sound ahead
    // (but the silent frames that the output writes after a sound's end,
    // one every 2 ms).
    const std::string next = testfiles::tone(0.01, 660);
    ASSERT_TRUE(out.play(device, bytesOf(next)));
    EXPECT_LE(out.queued(device), next.size() + 20) << "the old sound was left in the buffer";
    EXPECT_TRUE(playOut(out, device));

    out.close(device);
    EXPECT_TRUE(out.lost(device)) << "a closed device is gone";
    EXPECT_EQ(out.queued(device), 0u);
    EXPECT_FALSE(out.play(device, bytesOf(pcm)));
}

TEST_P(WasapiOutput, EachDeviceIsAStreamOfItsOwnAndARestartLeavesThemToClose) {
    WasapiSoundOutput out(GetParam().options);
    ASSERT_TRUE(out.restart());
    const auto first = out.open();
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(out.play(first, bytesOf(testfiles::tone(0.3, 440))));
    ASSERT_TRUE(out.restart());
    const auto second = out.open();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    ASSERT_TRUE(out.play(second, bytesOf(testfiles::tone(0.1, 660))));
    // The first is closed from another thread, as the player's closer does.
    std::thread closer([&] { out.close(first); });
    closer.join();
    EXPECT_TRUE(out.lost(first));
    EXPECT_FALSE(out.lost(second));
    EXPECT_TRUE(playOut(out, second));
    out.close(second);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WasapiOutput,
                         ::testing::Values(OptionsCase{"ThePlayersFormat", WasapiOptions{}},
                                           OptionsCase{"TheMixFormat", WasapiOptions{WasapiOptions{}.buffer, false}},
                                           OptionsCase{"AShortBuffer", WasapiOptions{20ms, true}},
                                           OptionsCase{"AShortBufferInTheMixFormat", WasapiOptions{20ms, false}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WasapiPlayer, HandsEachOfTheGamesSoundsWholeToTheDevice) {
    auto log = std::make_shared<SpyLog>();
    sound::SoundPlayer player(std::make_unique<SpyOutput>(std::make_unique<WasapiSoundOutput>(), log));
    std::istringstream names(QUINTAVO_SOUND_NAMES);
    for (std::string name; std::getline(names, name, '|');) {
        const std::string path = programFolder() + "suoni\\" + name;
        const auto samples = sound::readSoundFile(path);
        ASSERT_TRUE(samples.has_value()) << name;
        player.play(path);
        EXPECT_TRUE(log->waitForPlay(samples->size())) << name << " never reached the device";
    }
    EXPECT_EQ(log->count("play failed"), 0u);
    EXPECT_EQ(log->count("open"), 1u) << "one stream for the whole run of sounds";
}

TEST(SoundServerGoesAway, TheStreamIsLostAndThePlayerGoesOnInSilence) {
    const char* stop = std::getenv("QUINTAVO_SINK_STOP");
    ASSERT_NE(stop, nullptr) << "run through with-sink.sh";
    WasapiSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(out.play(device, bytesOf(testfiles::tone(5.0, 440))));
    EXPECT_FALSE(out.lost(device));
    ASSERT_TRUE(testfiles::writeFile(stop, {}));  // with-sink.sh stops the server
    // Looked at as the player looks, the stream is found gone.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!out.lost(device) && std::chrono::steady_clock::now() < deadline) {
        out.queued(device);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(out.lost(device)) << "the device was never found lost";
    EXPECT_EQ(out.queued(device), 0u);
    EXPECT_FALSE(out.play(device, bytesOf(testfiles::tone(0.1, 440))));
    out.close(device);
    EXPECT_FALSE(out.restart()) << "no server, no sound";
    EXPECT_EQ(out.open(), 0u);

    // The player, asked for a sound now, is silent and goes on.
    testfiles::TempDir dir;
    const std::string wav = dir.file("a.wav");
    ASSERT_TRUE(testfiles::writeFile(wav, testfiles::wavOf(testfiles::tone(0.3, 660))));
    auto log = std::make_shared<SpyLog>();
    sound::SoundPlayer player(std::make_unique<SpyOutput>(std::make_unique<WasapiSoundOutput>(), log));
    player.play(wav);
    ASSERT_TRUE(log->waitFor("restart", 2)) << "the sound did not look for the sound system anew";
    EXPECT_EQ(log->countOf("restart", 1), 0u);
    EXPECT_EQ(log->count("play"), 0u);
}

TEST(NoSoundDevice, ThereIsNoneToOpen) {
    WasapiSoundOutput out;
    EXPECT_FALSE(out.restart());
    EXPECT_EQ(out.open(), 0u);
    EXPECT_FALSE(out.restart()) << "nor the second time";
    EXPECT_EQ(out.open(), 0u);
}

TEST(NoSoundDevice, ThePlayerIsSilentAndGoesOn) {
    testfiles::TempDir dir;
    const std::string wav = dir.file("a.wav");
    ASSERT_TRUE(testfiles::writeFile(wav, testfiles::wavOf(testfiles::tone(0.3, 440))));
    auto log = std::make_shared<SpyLog>();
    {
        sound::SoundPlayer player(std::make_unique<SpyOutput>(std::make_unique<WasapiSoundOutput>(), log));
        for (int i = 1; i <= 3; ++i) {
            player.play(wav);
            // Each sound looks for a device anew, so one that comes is found.
            ASSERT_TRUE(log->waitFor("restart", static_cast<std::size_t>(i) + 1)) << "the player stopped at sound " << i;
        }
    }  // and it ends
    EXPECT_EQ(log->count("play"), 0u);
    EXPECT_GE(log->count("restart"), 4u) << "at its start and at each sound";
}

}  // namespace
