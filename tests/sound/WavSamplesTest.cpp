// The game reads WAV files itself: every kind of linear PCM and float WAV
// gives the same samples in the devices' format, whatever its layout; a
// broken or foreign one gives nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "sound/WavSamples.h"

namespace {

using Bytes = std::string;

Bytes le(std::uint32_t v, int bytes) {
    Bytes b;
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    return b;
}
Bytes le16(int v) { return le(static_cast<std::uint16_t>(v), 2); }
Bytes le32(std::uint32_t v) { return le(v, 4); }
Bytes chunk(const char* id, const Bytes& body) {
    Bytes c = Bytes(id, 4) + le32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

// A fmt chunk's body: tag, channels, rate, bits; the frame as wide as the samples.
Bytes fmt(int tag, int channels, std::uint32_t rate, int bits) {
    const int frame = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * static_cast<std::uint32_t>(frame)) + le16(frame) +
           le16(bits);
}
Bytes extensible(int subformat, int bits) {
    return fmt(0xFFFE, 1, 44100, bits) + le16(22) + le16(bits) + le32(4) + le16(subformat) +
           Bytes("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}
Bytes riff(const Bytes& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }
Bytes wav(const Bytes& format, const Bytes& data) { return riff(chunk("fmt ", format) + chunk("data", data)); }

// The three samples 0, 1000, -1000, written in each width.
Bytes ints(int bits) {
    Bytes b;
    for (std::int32_t v : {0, 1000, -1000}) {
        const std::int32_t wide = bits == 8 ? v / 256 : v * (1 << (bits - 16));
        for (int i = 0; i < bits / 8; ++i) b += static_cast<char>(static_cast<std::uint32_t>(wide) >> (8 * i));
        if (bits == 8) b.back() = static_cast<char>(128 + wide);  // unsigned
    }
    return b;
}
template <typename F>
Bytes floats() {
    Bytes b;
    for (F v : {F(0), F(1000) / F(32767), F(-1000) / F(32767)}) b += Bytes(reinterpret_cast<const char*>(&v), sizeof v);
    return b;
}

struct WavCase {
    const char* name;
    Bytes file;
    std::optional<std::vector<std::int16_t>> samples;  // none: refused
};

const std::vector<std::int16_t> Three{0, 1000, -1000};

const WavCase wavCases[] = {
    {"Pcm16", wav(fmt(1, 1, 44100, 16), ints(16)), Three},
    {"Pcm8Unsigned", wav(fmt(1, 1, 44100, 8), ints(8)), std::vector<std::int16_t>{0, 768, -768}},
    {"Pcm24", wav(fmt(1, 1, 44100, 24), ints(24)), Three},
    {"Pcm32", wav(fmt(1, 1, 44100, 32), ints(32)), Three},
    {"Float32", wav(fmt(3, 1, 44100, 32), floats<float>()), Three},
    {"Float64", wav(fmt(3, 1, 44100, 64), floats<double>()), Three},
    {"ExtensiblePcm", wav(extensible(1, 16), ints(16)), Three},
    {"ExtensibleFloat", wav(extensible(3, 32), floats<float>()), Three},
    {"StereoMixedToOne", wav(fmt(1, 2, 44100, 16), le16(1000) + le16(0) + le16(-1000) + le16(-3000)),
     std::vector<std::int16_t>{500, -2000}},
    {"HalfRateDoubled", wav(fmt(1, 1, 22050, 16), le16(0) + le16(1000)), std::vector<std::int16_t>{0, 500, 1000, 1000}},
    {"OddChunkBeforeData",
     riff(chunk("fmt ", fmt(1, 1, 44100, 16)) + chunk("LIST", "abc") + chunk("data", ints(16))), Three},
    {"PartFrameDropped", wav(fmt(1, 1, 44100, 16), ints(16) + 'x'), Three},
    {"DataBeforeFormat", riff(chunk("data", ints(16)) + chunk("fmt ", fmt(1, 1, 44100, 16))), std::nullopt},
    {"NoData", riff(chunk("fmt ", fmt(1, 1, 44100, 16))), std::nullopt},
    {"EmptyData", wav(fmt(1, 1, 44100, 16), {}), std::nullopt},
    {"Compressed", wav(fmt(2, 1, 44100, 4), Bytes(64, '\x11')), std::nullopt},
    {"TwelveBits", wav(fmt(1, 1, 44100, 12), Bytes(64, '\x11')), std::nullopt},
    {"NoChannels", wav(fmt(1, 0, 44100, 16), ints(16)), std::nullopt},
    {"RateZero", wav(fmt(1, 1, 0, 16), ints(16)), std::nullopt},
    {"ShortFormat", wav(fmt(1, 1, 44100, 16).substr(0, 14), ints(16)), std::nullopt},
    {"DataCutShort", riff(chunk("fmt ", fmt(1, 1, 44100, 16)) + "data" + le32(600) + ints(16)), std::nullopt},
    {"NotRiff", "RIFX" + wav(fmt(1, 1, 44100, 16), ints(16)).substr(4), std::nullopt},
};

class WavSamples : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavSamples, GivesTheSamplesInTheDevicesFormat) {
    const Bytes& file = GetParam().file;
    const auto got = sound::wavSamples({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    ASSERT_EQ(got.has_value(), GetParam().samples.has_value());
    if (!got) return;
    std::vector<std::int16_t> samples(got->size() / 2);
    std::memcpy(samples.data(), got->data(), samples.size() * 2);
    EXPECT_EQ(samples, *GetParam().samples);
}

INSTANTIATE_TEST_SUITE_P(Every, WavSamples, ::testing::ValuesIn(wavCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
