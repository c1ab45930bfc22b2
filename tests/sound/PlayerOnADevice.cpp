// The cases of PlayerOnADevice.h. Each sound is a tone of its own pitch,
// found in what the device sounded 10 ms at a time, which tells when it was
// heard, for how long and whether the next one came in its place. On a
// device that keeps what it was given the samples themselves are compared
// too: part of the sound cut off, then the next whole, and nothing else.
// A device through a sound server loses a few milliseconds here and there
// on a busy machine, and ALSA's clocked PCM splits a sound into runs when
// the player comes late, so a sound counts as heard whole when all but a
// few of its blocks are heard (through a server) or when its samples all
// came in order (on a device that keeps them).
#include "PlayerOnADevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "BadSoundFiles.h"
#include "TestWavs.h"
#include "sound/SoundPlayer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Samples = std::vector<std::int16_t>;

constexpr std::size_t Block = 441;        // 10 ms
constexpr double Low = 500, High = 1500;  // far enough apart for 10 ms blocks to tell them apart
// The longest a sound may take to be heard once asked for: a watchdog, not a measure.
constexpr double Onset = 0.2;
// The longest a sound may go on once it is cut off: far less than the
// player's linger, after which its device would be closed anyway.
constexpr double CutLag = 0.05;

// The 10 ms blocks in which a tone of this pitch sounds.
struct Span {
    long first = -1, last = -1, heard = 0;
    bool any() const { return first >= 0; }
    double start() const { return static_cast<double>(first) / 100; }
    double end() const { return static_cast<double>(last + 1) / 100; }
    double heardFor() const { return static_cast<double>(heard) / 100; }
    bool whole(double seconds) const {
        const long expected = std::lround(seconds * 100);
        return heard >= expected - 4 && heard <= expected + 4;
    }
};

Span spanOf(const Samples& samples, double hz) {
    Span span;
    const double w = 2 * std::cos(2 * 3.14159265358979 * hz / 44100);
    for (std::size_t b = 0; (b + 1) * Block <= samples.size(); ++b) {
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < Block; ++i) {
            const double s = samples[b * Block + i] + w * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double amplitude = 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - w * s1 * s2)) / Block;
        if (amplitude > 2000) {  // the tones are at 8000
            if (span.first < 0) span.first = static_cast<long>(b);
            span.last = static_cast<long>(b);
            ++span.heard;
        }
    }
    return span;
}

Samples samplesOf(const std::string& pcm) {
    Samples samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    return samples;
}

// On a device that keeps what it was given: its runs, one after the other,
// are the start of `first` (all of it, or none), then `next` whole.
void expectPartThenWhole(const std::vector<PlayerDevice::Run>& runs, const Samples& first, const Samples& next) {
    Samples played;
    for (const PlayerDevice::Run& run : runs) played.insert(played.end(), run.samples.begin(), run.samples.end());
    ASSERT_GE(played.size(), next.size()) << "the next sound was not played whole";
    const std::size_t part = played.size() - next.size();
    ASSERT_LE(part, first.size()) << "more was played than the two sounds";
    EXPECT_TRUE(std::equal(next.begin(), next.end(), played.begin() + static_cast<std::ptrdiff_t>(part)))
        << "the next sound was not played whole, or not last";
    EXPECT_TRUE(std::equal(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(part), first.begin()))
        << "something else than the start of the first sound was played before the next";
}

class OnADevice : public ::testing::Test {
protected:
    testfiles::TempDir dir;
    std::unique_ptr<PlayerDevice> device = makePlayerDevice();
    const Clock::time_point made = Clock::now();
    std::unique_ptr<sound::SoundPlayer> player;

    void SetUp() override {
        ASSERT_EQ(device->missing(), "");
        player = std::make_unique<sound::SoundPlayer>(device->output());
    }
    std::string wav(const char* name, const std::string& pcm) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(testfiles::writeFile(path, testfiles::wavOf(pcm)));
        return path;
    }
    // Asks for a sound; gives when, in seconds from the device's making.
    double play(const std::string& path) {
        const double asked = std::chrono::duration<double>(Clock::now() - made).count();
        player->play(path);
        return asked;
    }
    // Ends the player (its sounds have played out by then) and gives what
    // the device sounded in its first `seconds`.
    Samples heardIn(double seconds) {
        player.reset();
        return device->heard(seconds);
    }
};

// A short sound, and one longer than any device's buffer, which the output
// goes on writing while nobody asks anything of it.
class SoundOnADevice : public OnADevice, public ::testing::WithParamInterface<double> {};

TEST_P(SoundOnADevice, IsPlayedWhole) {
    const double seconds = GetParam();
    const std::string pcm = testfiles::tone(seconds, High);
    const double asked = play(wav("a.wav", pcm));
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds + 0.6));
    const Span a = spanOf(heardIn(seconds + 1.1), High);
    ASSERT_TRUE(a.any()) << "nothing reached the device";
    EXPECT_LT(a.start() - asked, Onset);
    if (const auto runs = device->runs()) {
        expectPartThenWhole(*runs, {}, samplesOf(pcm));
    } else {
        EXPECT_TRUE(a.whole(seconds)) << seconds << " s of it, heard for " << a.heard << " blocks of 10 ms";
    }
}

INSTANTIATE_TEST_SUITE_P(ShortAndLong, SoundOnADevice, ::testing::Values(0.4, 1.2));

TEST_F(OnADevice, ANewSoundCutsOffTheOneStillPlaying) {
    const std::string first = testfiles::tone(1.0, Low), second = testfiles::tone(0.4, High);
    const std::string a = wav("a.wav", first), b = wav("b.wav", second);
    const double firstAsked = play(a);
    std::this_thread::sleep_for(300ms);
    const double asked = play(b);
    std::this_thread::sleep_for(900ms);
    const Samples heard = heardIn(2.0);
    const Span one = spanOf(heard, Low), two = spanOf(heard, High);
    ASSERT_TRUE(one.any()) << "the first sound never reached the device";
    ASSERT_TRUE(two.any()) << "the second sound never reached the device";
    EXPECT_LE(one.heardFor(), asked - firstAsked + CutLag) << "the first went on";
    // At most the block in which one ends and the other begins holds both.
    EXPECT_LE(one.last, two.first) << "the first went on under the second";
    EXPECT_LT(two.start() - asked, Onset);
    if (const auto runs = device->runs()) {
        expectPartThenWhole(*runs, samplesOf(first), samplesOf(second));
    } else {
        EXPECT_TRUE(two.whole(0.4)) << "the second whole, heard for " << two.heard << " blocks of 10 ms";
    }
}

class BadFileOnADevice : public OnADevice, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileOnADevice, SilencesTheSoundPlayingAndTheNextFilePlays) {
    const std::string first = testfiles::tone(1.0, Low), next = testfiles::tone(0.3, High);
    const std::string a = wav("a.wav", first), c = wav("c.wav", next);
    const std::string bad = GetParam().make(dir.path());
    const double firstAsked = play(a);
    std::this_thread::sleep_for(300ms);
    const double badAsked = play(bad);
    std::this_thread::sleep_for(300ms);
    const double nextAsked = play(c);
    std::this_thread::sleep_for(700ms);
    const Samples heard = heardIn(2.2);
    const Span one = spanOf(heard, Low), two = spanOf(heard, High);
    ASSERT_TRUE(one.any()) << "the first sound never reached the device";
    ASSERT_TRUE(two.any()) << "the good file after the bad one never reached the device";
    EXPECT_LE(one.heardFor(), badAsked - firstAsked + CutLag) << "the first sound went on past the bad file";
    EXPECT_GE(two.start() - one.end(), (nextAsked - badAsked) / 2) << "the bad file, not the next sound, cut off the first";
    EXPECT_LT(two.start() - nextAsked, Onset);
    if (const auto runs = device->runs()) {
        expectPartThenWhole(*runs, samplesOf(first), samplesOf(next));
        for (const PlayerDevice::Run& run : *runs)
            EXPECT_FALSE(run.at >= badAsked && run.at < nextAsked) << "the bad file set the device going";
    } else {
        EXPECT_TRUE(two.whole(0.3)) << "the next sound whole, heard for " << two.heard << " blocks of 10 ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Every, BadFileOnADevice, ::testing::ValuesIn(badSoundFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// A request around the moment the last sound runs out, while the device is
// about to go idle, to stop or to close: played at once and whole.
class RequestAsASoundEndsOnADevice : public OnADevice, public ::testing::WithParamInterface<int> {};

TEST_P(RequestAsASoundEndsOnADevice, IsPlayedAtOnce) {
    const std::string first = testfiles::tone(0.4, Low), next = testfiles::tone(0.3, High);
    const std::string a = wav("a.wav", first), b = wav("b.wav", next);
    play(a);
    std::this_thread::sleep_for(400ms + std::chrono::milliseconds(GetParam()));
    const double asked = play(b);
    std::this_thread::sleep_for(700ms);
    const Span two = spanOf(heardIn(asked + 0.8), High);
    ASSERT_TRUE(two.any()) << "never played";
    EXPECT_LT(two.start() - asked, Onset) << "a lost wake-up shows by seconds";
    if (const auto runs = device->runs()) {
        expectPartThenWhole(*runs, samplesOf(first), samplesOf(next));
    } else {
        EXPECT_TRUE(two.whole(0.3)) << "heard for " << two.heard << " blocks of 10 ms";
    }
}

INSTANTIATE_TEST_SUITE_P(AroundTheEnd, RequestAsASoundEndsOnADevice,
                         ::testing::Values(-100, -30, 0, 30, 100, 150, 200, 260, 300, 400), [](const auto& param) {
                             return (param.param < 0 ? "Before" : "After") + std::to_string(std::abs(param.param)) + "ms";
                         });

}  // namespace
