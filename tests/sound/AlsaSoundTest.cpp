// The ALSA sound system against a real ALSA PCM with no hardware behind it:
// the test's configuration makes "default" a device that plays at the pace
// of the clock and keeps what it played (ClockedAlsa.h), so that a test sees
// what would have been heard, and when. The output feeds the device a short
// lead at a time and is silenced at once, a failed device is lost, and once
// a sound has ended nothing of the sound system is left running or waking.
// What the player makes of it (a sound whole, cut off, a bad file, a request
// as a sound ends) is the cases every output shares (PlayerOnADevice.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "ClockedAlsa.h"
#include "TestWavs.h"
#include "sound/AlsaSoundOutput.h"
#include "sound/SoundPlayer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::span<const std::uint8_t> bytesOf(const std::string& pcm) {
    return {reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size()};
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
std::size_t bytesIn(double seconds) { return static_cast<std::size_t>(seconds * 44100) * 2; }

class AlsaSoundTest : public ::testing::Test {
protected:
    testfiles::TempDir dir;
    std::string untimed = dir.file("untimed.raw");
    ClockedAlsa alsa{dir.path(), "pcm.untimed { type file slave.pcm { type null } file \"" + untimed + "\" format raw }\n"};

    std::string heard() const { return alsa.played(); }
    // A dropout on a loaded machine splits a sound into runs (each ended by an
    // underrun, having played all it was given), so the tests look at what
    // played before a moment and when the first run after it began, not at
    // how many runs there were.
    std::size_t playedBefore(Clock::time_point moment) const {
        std::size_t bytes = 0;
        for (const DeviceRun& run : alsa.runs())
            if (run.start < moment) bytes += run.bytes;
        return bytes;
    }
    std::optional<Clock::time_point> firstStartFrom(Clock::time_point moment) const {
        for (const DeviceRun& run : alsa.runs())
            if (run.start >= moment) return run.start;
        return std::nullopt;
    }
    std::string wav(const char* name, const std::string& pcm) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(testfiles::writeFile(path, testfiles::wavOf(pcm)));
        return path;
    }
};

// The output driven as the player drives it: looking again when queued() says.
// Returns how late the latest look came, past the time it was asked for.
Clock::duration playOut(sound::SoundOutput& out, sound::SoundOutput::Device device) {
    Clock::duration latest{};
    while (const std::size_t bytes = out.queued(device)) {
        const auto asked = std::chrono::milliseconds(std::clamp<std::size_t>(bytes * 1000 / 88200, 2, 200));
        const auto slept = Clock::now();
        std::this_thread::sleep_for(asked);
        latest = std::max(latest, Clock::now() - slept - asked);
    }
    return latest;
}

TEST_F(AlsaSoundTest, TheOutputFeedsTheDeviceAsItIsLookedAt) {
    const std::string pcm = testfiles::tone(1.0, 440);
    sound::AlsaSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    EXPECT_LT(out.queued(device), bytesIn(0.2)) << "only the lead is on the device";
    const auto late = playOut(out, device);
    out.close(device);
    EXPECT_EQ(heard(), pcm) << "the whole sound, and nothing else";
    // Half the lead is the margin queued() leaves: a gap within it is the output's.
    if (late < 20ms) {
        EXPECT_EQ(alsa.runs().size(), 1u) << "the device ran dry before the end: a gap";
    }
}

TEST_F(AlsaSoundTest, SilenceStopsTheDeviceAtOnce) {
    const std::string pcm = testfiles::tone(1.0, 440);
    sound::AlsaSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    for (int i = 0; i < 4; ++i) {
        out.queued(device);
        std::this_thread::sleep_for(20ms);
    }
    out.silence(device);
    const auto silenced = Clock::now();
    EXPECT_EQ(out.queued(device), 0u);
    std::this_thread::sleep_for(100ms);
    out.close(device);
    const auto all = alsa.runs();
    ASSERT_FALSE(all.empty());
    const std::size_t beforeSilence = playedBefore(silenced);
    EXPECT_LE(beforeSilence, bytesIn(seconds(silenced - all[0].start)) + 2) << "played on after the silence";
    EXPECT_FALSE(firstStartFrom(silenced)) << "played on after the silence";
    EXPECT_EQ(heard(), pcm.substr(0, beforeSilence));
}

TEST_F(AlsaSoundTest, ADeviceThatFailsIsLost) {
    const std::string pcm = testfiles::tone(1.0, 440);
    sound::AlsaSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    EXPECT_FALSE(out.lost(device));
    alsa.unplug(true);
    EXPECT_EQ(out.queued(device), 0u);
    EXPECT_TRUE(out.lost(device));
    EXPECT_FALSE(out.play(device, bytesOf(pcm)));
    out.close(device);
    EXPECT_TRUE(out.lost(device)) << "a closed device is gone";
    alsa.unplug(false);
    const auto again = out.open();  // plugged in again
    ASSERT_NE(again, 0u);
    EXPECT_TRUE(out.play(again, bytesOf(pcm.substr(0, 8820))));
    playOut(out, again);
    out.close(again);
    EXPECT_TRUE(heard().ends_with(pcm.substr(0, 8820)));
}

TEST_F(AlsaSoundTest, NoSuchPcmIsNoDevice) {
    sound::AlsaSoundOutput out("no-such-pcm");
    EXPECT_TRUE(out.restart());
    EXPECT_EQ(out.open(), 0u);
}

TEST_F(AlsaSoundTest, AnUntimedFileDeviceGetsTheWholeSound) {
    const std::string pcm = testfiles::tone(1.5, 440);
    sound::AlsaSoundOutput out("untimed");
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(out.play(device, bytesOf(pcm)));
    playOut(out, device);
    out.close(device);
    EXPECT_EQ(testfiles::readFile(untimed), pcm);
}

// The process's threads by id: their names, and how often each has run.
struct ThreadLook {
    std::string name;
    std::string timesRun;  // the third field of schedstat
};
std::map<std::string, ThreadLook> threads() {
    std::map<std::string, ThreadLook> all;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name, a, b, timesRun;
        std::ifstream comm(task.path() / "comm");
        std::getline(comm, name);
        std::ifstream(task.path() / "schedstat") >> a >> b >> timesRun;
        all[task.path().filename().string()] = {name, timesRun};
    }
    return all;
}

TEST_F(AlsaSoundTest, OnceASoundHasEndedNothingIsLeftRunning) {
    const std::string file = wav("a.wav", testfiles::tone(0.3, 440));
    auto player = std::make_unique<sound::SoundPlayer>(std::make_unique<sound::AlsaSoundOutput>());
    std::this_thread::sleep_for(100ms);
    const auto before = threads();
    player->play(file);
    // Played, lingered, drained (which ends the device's run) and closed.
    const auto deadline = Clock::now() + 5s;
    while (alsa.runs().empty() && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms);
    const auto after = threads();
    EXPECT_EQ(after.size(), before.size()) << "a thread was left behind";
    for (const auto& [tid, look] : after) EXPECT_TRUE(before.contains(tid)) << "a new thread: " << look.name;
    std::this_thread::sleep_for(500ms);
    const auto later = threads();
    const std::string self = std::to_string(gettid());
    for (const auto& [tid, look] : later) {
        if (tid != self && after.contains(tid)) {
            EXPECT_EQ(look.timesRun, after.at(tid).timesRun) << look.name << " woke while nothing sounds";
        }
    }
    player.reset();
    EXPECT_EQ(heard(), testfiles::tone(0.3, 440));
}

}  // namespace
