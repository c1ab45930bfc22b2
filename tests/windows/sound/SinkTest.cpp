// What the player on WASAPI makes reach the sound server's null sink under
// Wine, read from the recording of its monitor that with-sink.sh makes: a
// sound arrives whole, a new one cuts off the old one as it begins, and a
// bad file silences the sound playing. Each sound is a tone of its own
// pitch, found in the recording 10 ms at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BadSoundFiles.h"
#include "TestWavs.h"
#include "sound/SoundPlayer.h"
#include "sound/WasapiSoundOutput.h"

namespace {

using namespace std::chrono_literals;
constexpr std::size_t Block = 441;  // 10 ms
constexpr double Low = 500, High = 1500;  // far enough apart for 10 ms blocks to tell them apart

// The recording from the test's start on.
class SinkRecording {
public:
    SinkRecording() {
        const char* path = std::getenv("QUINTAVO_SINK_RECORDING");
        if (path) path_ = path;
        start_ = size();
    }
    bool there() const { return !path_.empty() && start_ > 0; }
    // The samples recorded since the start, once there are `seconds` of
    // them (waiting, as a watchdog and not a measure, for the recorder).
    std::vector<std::int16_t> after(double seconds) const {
        const auto wanted = static_cast<std::size_t>(seconds * 44100) * 2;
        for (int i = 0; i < 100 && size() < start_ + wanted; ++i) std::this_thread::sleep_for(100ms);
        std::ifstream f(testfiles::pathOf(path_), std::ios::binary);
        f.seekg(static_cast<std::streamoff>(start_));
        std::vector<std::int16_t> samples(wanted / 2);
        f.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(wanted));
        samples.resize(static_cast<std::size_t>(f.gcount()) / 2);
        return samples;
    }

private:
    std::size_t size() const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(testfiles::pathOf(path_), error);
        return error ? 0 : static_cast<std::size_t>(bytes) & ~std::size_t{1};
    }
    std::string path_;
    std::size_t start_ = 0;
};

// The 10 ms blocks in which a tone of this pitch sounds: the first, the
// last and how many. Wine's driver loses a few milliseconds here and there
// under load, which may take out a block or split one in two at either side
// of the gap: a sound is whole when nearly all of its blocks are heard, and
// no more than a few partial ones beside them.
struct Span {
    long first = -1, last = -1, heard = 0;
    long blocks() const { return first < 0 ? 0 : last - first + 1; }
    bool whole(long expected) const { return heard >= expected - 4 && heard <= expected + 4; }
};

Span spanOf(const std::vector<std::int16_t>& samples, double hz) {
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

class AtTheSink : public ::testing::Test {
protected:
    testfiles::TempDir dir;
    SinkRecording sink;
    std::unique_ptr<sound::SoundPlayer> player = std::make_unique<sound::SoundPlayer>(std::make_unique<sound::WasapiSoundOutput>());
    void SetUp() override { ASSERT_TRUE(sink.there()) << "no recording of the sink: run through with-sink.sh"; }
    std::string wav(const char* name, double seconds, double hz) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(testfiles::writeFile(path, testfiles::wavOf(testfiles::tone(seconds, hz))));
        return path;
    }
};

TEST_F(AtTheSink, ASoundArrivesWhole) {
    player->play(wav("a.wav", 0.4, High));
    const auto heard = sink.after(1.5);
    const Span a = spanOf(heard, High);
    ASSERT_GT(a.blocks(), 0) << "nothing reached the sink";
    EXPECT_TRUE(a.whole(40)) << "0.4 s of it, heard for " << a.heard << " blocks of 10 ms";
    EXPECT_EQ(spanOf(heard, Low).blocks(), 0);
}

TEST_F(AtTheSink, ANewSoundCutsOffTheOldOneAsItBegins) {
    const std::string a = wav("a.wav", 1.0, Low), b = wav("b.wav", 0.4, High);
    player->play(a);
    std::this_thread::sleep_for(300ms);
    player->play(b);
    const auto heard = sink.after(2.0);
    const Span first = spanOf(heard, Low), second = spanOf(heard, High);
    ASSERT_GT(first.blocks(), 0) << "the first sound never reached the sink";
    ASSERT_GT(second.blocks(), 0) << "the second sound never reached the sink";
    EXPECT_LT(first.blocks(), 70) << "the end of the first sounded";
    // At most the block in which one ends and the other begins holds both.
    EXPECT_LE(first.last, second.first) << "the first went on under the second";
    EXPECT_TRUE(second.whole(40)) << "the second whole, heard for " << second.heard << " blocks of 10 ms";
}

// The output writes the rest of a sound longer than its buffer on its own,
// while nobody looks at it.
TEST_F(AtTheSink, ASoundLongerThanTheBufferArrivesWholeUnwatched) {
    sound::WasapiSoundOutput out;
    ASSERT_TRUE(out.restart());
    const auto device = out.open();
    ASSERT_NE(device, 0u);
    const auto shape = out.shapeOf(device);
    ASSERT_LT(shape.bufferFrames, static_cast<unsigned>(shape.format.rate)) << "the buffer is to be shorter than the sound";
    const std::string pcm = testfiles::tone(1.2, High);
    ASSERT_TRUE(out.play(device, {reinterpret_cast<const std::uint8_t*>(pcm.data()), pcm.size()}));
    const auto heard = sink.after(2.0);
    const Span a = spanOf(heard, High);
    EXPECT_TRUE(a.whole(120)) << "1.2 s of it, heard for " << a.heard << " blocks of 10 ms";
    out.close(device);
}

class BadFileAtTheSink : public AtTheSink, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileAtTheSink, SilencesTheSoundPlayingAndTheNextOnePlays) {
    const std::string a = wav("a.wav", 1.0, Low), b = wav("b.wav", 0.3, High);
    const std::string bad = GetParam().make(dir.path());
    player->play(a);
    std::this_thread::sleep_for(300ms);
    player->play(bad);
    std::this_thread::sleep_for(300ms);
    player->play(b);
    const auto heard = sink.after(2.2);
    const Span first = spanOf(heard, Low), next = spanOf(heard, High);
    ASSERT_GT(first.blocks(), 0) << "the first sound never reached the sink";
    ASSERT_GT(next.blocks(), 0) << "the good file after the bad one never reached the sink";
    EXPECT_LT(first.blocks(), 70) << "the first sound went on past the bad file";
    EXPECT_LT(first.last + 10, next.first) << "the bad file, not the next sound, cut off the first";
    EXPECT_TRUE(next.whole(30)) << "the next sound whole, heard for " << next.heard << " blocks of 10 ms";
}

INSTANTIATE_TEST_SUITE_P(Every, BadFileAtTheSink, ::testing::ValuesIn(badSoundFiles),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
