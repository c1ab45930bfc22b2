// The WASAPI microphone under Wine, read as the listener's thread reads it:
// on a device (WasapiCapture*, run by with-sink.sh, whose null sink's monitor
// is the default source, two channels) a tone played to the sink comes back
// as mono samples at its pitch and level, and a read that waits is ended at
// once from another thread; on a machine with no sound device
// (NoSoundDevice*) there is no microphone to open, said in Italian; and when
// the sound server goes away under it (MicrophoneGoesAway*, a run of its own)
// a read says the microphone stopped, within the time the capture allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <span>
#include <thread>

#include "TestWavs.h"
#include "sound/WasapiSoundCapture.h"
#include "sound/WasapiSoundOutput.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using sound::WasapiSoundCapture;

constexpr char Stopped[] = "il microfono si è fermato o è stato scollegato";

std::span<const std::uint8_t> bytesOf(const std::string& pcm) {
    return {reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size()};
}

// Reads for `length`, all that comes.
std::vector<float> capture(WasapiSoundCapture& microphone, std::chrono::milliseconds length) {
    std::vector<float> all, block;
    std::string why;
    const auto end = Clock::now() + length;
    while (Clock::now() < end) {
        EXPECT_TRUE(microphone.read(block, why)) << why;
        if (!why.empty()) break;
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

TEST(WasapiCapture, HearsWhatTheSinkPlaysAsMonoAtItsPitchAndLevel) {
    WasapiSoundCapture microphone;
    ASSERT_EQ(microphone.open(), "") << "is the tests' sound server up?";
    const sound::MixFormat& format = microphone.deviceFormat();
    EXPECT_EQ(format.channels, 2) << "the null sink's monitor: two channels, each converted";
    EXPECT_EQ(microphone.sampleRate(), format.rate);

    sound::WasapiSoundOutput speakers;
    ASSERT_TRUE(speakers.restart());
    const auto device = speakers.open();
    ASSERT_NE(device, 0u);
    // Shorter than the output's buffer, so played whole without topping up;
    // 8000 of 32768: a level of 0.244.
    const std::string pcm = testfiles::tone(0.4, 441);
    ASSERT_TRUE(speakers.play(device, bytesOf(pcm)));
    const std::vector<float> heard = capture(microphone, 1500ms);
    speakers.close(device);

    // The loud stretch, where the tone is: its level, and its pitch by the
    // upward crossings of zero, one a period.
    const auto loud = [](float v) { return std::abs(v) > 0.1f; };
    const auto from = std::find_if(heard.begin(), heard.end(), loud);
    const auto to = std::find_if(heard.rbegin(), heard.rend(), loud).base();
    ASSERT_LT(from, to) << "nothing of the tone was heard in " << heard.size() << " samples";
    const double seconds = static_cast<double>(to - from) / format.rate;
    EXPECT_NEAR(seconds, 0.4, 0.03);
    const float peak = std::abs(*std::max_element(from, to, [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 8000.0 / 32768, 0.01);
    int upward = 0;
    for (auto at = from + 1; at < to; ++at) upward += *(at - 1) < 0 && *at >= 0;
    EXPECT_NEAR(upward / seconds, 441, 441 * 0.02);
}

TEST(WasapiCapture, AWaitingReadEndsAtOnceWhenInterruptedFromAnotherThread) {
    WasapiSoundCapture microphone;
    ASSERT_EQ(microphone.open(), "");
    std::vector<float> block;
    std::string why;
    ASSERT_TRUE(microphone.read(block, why)) << why;
    std::thread interrupter([&] {
        std::this_thread::sleep_for(50ms);
        microphone.interrupt();
    });
    const auto began = Clock::now();
    while (microphone.read(block, why)) ASSERT_LT(Clock::now() - began, 1s) << "the read was never interrupted";
    interrupter.join();
    EXPECT_LT(Clock::now() - began, 200ms);
    EXPECT_EQ(why, "") << "an interruption is no failure";
    EXPECT_FALSE(microphone.read(block, why)) << "nor is any read after it";
    EXPECT_EQ(why, "");
}

TEST(WasapiCapture, InterruptedBeforeItOpensNoReadWaits) {
    WasapiSoundCapture microphone;
    microphone.interrupt();
    EXPECT_EQ(microphone.open(), "");
    std::vector<float> block;
    std::string why;
    EXPECT_FALSE(microphone.read(block, why));
    EXPECT_EQ(why, "");
}

TEST(NoSoundDevice, ThereIsNoMicrophoneToOpen) {
    WasapiSoundCapture microphone;
    EXPECT_EQ(microphone.open(), "nessun microfono collegato");
    std::vector<float> block{1, 2};
    std::string why;
    EXPECT_FALSE(microphone.read(block, why));
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(why, Stopped);
}

TEST(MicrophoneGoesAway, AReadSaysTheMicrophoneStopped) {
    const char* stop = std::getenv("QUINTAVO_SINK_STOP");
    ASSERT_NE(stop, nullptr) << "run through with-sink.sh";
    WasapiSoundCapture microphone;
    ASSERT_EQ(microphone.open(), "");
    capture(microphone, 200ms);
    ASSERT_TRUE(testfiles::writeFile(stop, {}));  // with-sink.sh stops the server
    std::vector<float> block;
    std::string why;
    const auto stopped = Clock::now();
    while (microphone.read(block, why))
        ASSERT_LT(Clock::now() - stopped, WasapiSoundCapture::StillWithin + 3s) << "the microphone never stopped";
    EXPECT_EQ(why, Stopped);
    EXPECT_FALSE(microphone.read(block, why));
    EXPECT_EQ(why, Stopped);
}

}  // namespace
