// The player's samples in a device's own mix format: every channel the
// same, the level kept, the rate changed without changing the pitch or the
// length; and a microphone's frames in such a format back as mono.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "sound/MixFormat.h"

namespace {

using sound::MixFormat;

std::vector<std::uint8_t> samplesOf(const std::vector<std::int16_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * 2);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// One channel of the converted frames, as values on the 16-bit scale.
std::vector<double> channelOf(const std::vector<std::uint8_t>& bytes, const MixFormat& f, int channel) {
    std::vector<double> out;
    for (std::size_t at = 0; at + f.frameBytes() <= bytes.size(); at += f.frameBytes()) {
        const std::uint8_t* p = bytes.data() + at + static_cast<std::size_t>(channel) * (f.frameBytes() / static_cast<std::size_t>(f.channels));
        if (f.sample == MixFormat::Sample::Int16) {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            out.push_back(v);
        } else {
            float v;
            std::memcpy(&v, p, 4);
            out.push_back(static_cast<double>(v) * 32768.0);
        }
    }
    return out;
}

struct FormatCase {
    const char* name;
    MixFormat format;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class MixFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MixFormatTest, EveryChannelCarriesTheSoundAtItsLengthAndLevel) {
    const MixFormat& f = GetParam().format;
    // A ramp: linear interpolation must give back a ramp of the same slope per second.
    std::vector<std::int16_t> ramp(4410);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(-20000 + 9 * static_cast<int>(i));
    const auto out = sound::toMixFormat(samplesOf(ramp), f);
    ASSERT_EQ(out.size() % f.frameBytes(), 0u);
    const std::size_t frames = out.size() / f.frameBytes();
    // 0.1 s at the device's rate, give or take a frame.
    EXPECT_NEAR(static_cast<double>(frames), 0.1 * f.rate, 1.0);
    for (int c = 0; c < f.channels; ++c) {
        const auto values = channelOf(out, f, c);
        ASSERT_EQ(values.size(), frames);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / f.rate;  // seconds
            const double expected = std::min(-20000 + 9 * t * 44100, static_cast<double>(ramp.back()));
            ASSERT_NEAR(values[i], expected, 1.0) << "channel " << c << ", frame " << i;
        }
    }
}

TEST_P(MixFormatTest, AToneKeepsItsPitch) {
    const MixFormat& f = GetParam().format;
    std::vector<std::int16_t> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(10000 * std::sin(2 * 3.14159265358979 * 441 * static_cast<double>(i) / 44100));
    const auto values = channelOf(sound::toMixFormat(samplesOf(tone), f), f, f.channels - 1);
    int upward = 0;  // crossings of zero going up: one a period
    for (std::size_t i = 1; i < values.size(); ++i) upward += values[i - 1] < 0 && values[i] >= 0;
    EXPECT_NEAR(upward, 441, 1);
}

TEST_P(MixFormatTest, AMicrophonesFramesComeBackAsMonoAtTheirPitchAndLevel) {
    const MixFormat& f = GetParam().format;
    std::vector<std::int16_t> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(10000 * std::sin(2 * 3.14159265358979 * 441 * static_cast<double>(i) / 44100));
    const auto frames = sound::toMixFormat(samplesOf(tone), f);
    std::vector<float> mono;
    sound::appendMono(frames, f, mono);
    ASSERT_EQ(mono.size(), frames.size() / f.frameBytes());
    if (f.rate == 44100) {
        for (std::size_t i = 0; i < mono.size(); ++i) ASSERT_NEAR(mono[i], tone[i] / 32768.0, 1e-4) << "frame " << i;
    }
    int upward = 0;
    float peak = 0;
    for (std::size_t i = 1; i < mono.size(); ++i) {
        upward += mono[i - 1] < 0 && mono[i] >= 0;
        peak = std::max(peak, std::abs(mono[i]));
    }
    EXPECT_NEAR(upward, 441, 1);
    EXPECT_NEAR(peak, 10000 / 32768.0, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MixFormatTest,
    ::testing::Values(FormatCase{"ThePlayersOwn", MixFormat{}},
                      FormatCase{"FloatStereo", MixFormat{44100, 2, MixFormat::Sample::Float32}},
                      FormatCase{"FloatStereoAt48k", MixFormat{48000, 2, MixFormat::Sample::Float32}},
                      FormatCase{"Int16SurroundAt96k", MixFormat{96000, 6, MixFormat::Sample::Int16}},
                      FormatCase{"FloatMonoAt22k", MixFormat{22050, 1, MixFormat::Sample::Float32}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MixFormat, ThePlayersOwnFormatIsTheSameBytes) {
    const auto in = samplesOf({1, -2, 300, -32768, 32767});
    EXPECT_EQ(sound::toMixFormat(in, MixFormat{}), in);
}

TEST(MixFormat, MonoIsTheMeanOfTheChannelsAddedAfterWhatWasThereAndAFrameCutShortIsLeftOut) {
    const float stereo[] = {0.5f, -0.5f, 1.0f, 0.0f, -0.25f, -0.75f, 0.9f};  // three frames and half of a fourth
    std::vector<std::uint8_t> floats(sizeof stereo);
    std::memcpy(floats.data(), stereo, sizeof stereo);
    std::vector<float> mono{9.0f};
    sound::appendMono(floats, MixFormat{48000, 2, MixFormat::Sample::Float32}, mono);
    EXPECT_EQ(mono, (std::vector<float>{9.0f, 0.0f, 0.5f, -0.5f}));

    mono.clear();
    sound::appendMono(samplesOf({16384, 16384, -32768, 0, 3}), MixFormat{44100, 2, MixFormat::Sample::Int16}, mono);
    EXPECT_EQ(mono, (std::vector<float>{0.5f, -0.5f}));
}

TEST(MixFormat, NothingGivesNothing) {
    EXPECT_TRUE(sound::toMixFormat({}, MixFormat{48000, 2, MixFormat::Sample::Float32}).empty());
}

}  // namespace
