#include "sound/MixFormat.h"

#include <cmath>
#include <cstring>

namespace sound {

std::vector<std::uint8_t> toMixFormat(std::span<const std::uint8_t> samples, const MixFormat& format) {
    const std::size_t in = samples.size() / 2;
    if (in == 0 || format.rate <= 0 || format.channels <= 0) return {};
    if (format == MixFormat{}) return {samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(in * 2)};
    const auto at = [&](std::size_t i) {
        std::int16_t v;
        std::memcpy(&v, samples.data() + 2 * i, 2);
        return static_cast<double>(v);
    };
    const std::size_t out =
        format.rate == Rate ? in
                            : static_cast<std::size_t>(static_cast<double>(in) * format.rate / Rate);
    std::vector<std::uint8_t> bytes(out * format.frameBytes());
    std::uint8_t* write = bytes.data();
    for (std::size_t f = 0; f < out; ++f) {
        double v;
        if (format.rate == Rate) {
            v = at(f);
        } else {
            const double x = static_cast<double>(f) * Rate / format.rate;
            const auto i = static_cast<std::size_t>(x);
            const double t = x - static_cast<double>(i);
            v = i + 1 < in ? at(i) * (1 - t) + at(i + 1) * t : at(in - 1);
        }
        for (int c = 0; c < format.channels; ++c) {
            if (format.sample == MixFormat::Sample::Int16) {
                const auto s = static_cast<std::int16_t>(std::lround(v));
                std::memcpy(write, &s, 2);
                write += 2;
            } else {
                const auto s = static_cast<float>(v / 32768.0);
                std::memcpy(write, &s, 4);
                write += 4;
            }
        }
    }
    return bytes;
}

void appendMono(std::span<const std::uint8_t> bytes, const MixFormat& format, std::vector<float>& mono) {
    if (format.channels <= 0) return;
    const std::size_t frameBytes = format.frameBytes(), frames = bytes.size() / frameBytes;
    const float scale = 1.0f / static_cast<float>(format.channels) / (format.sample == MixFormat::Sample::Int16 ? 32768.0f : 1.0f);
    mono.reserve(mono.size() + frames);
    const std::uint8_t* read = bytes.data();
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < format.channels; ++c) {
            if (format.sample == MixFormat::Sample::Int16) {
                std::int16_t s;
                std::memcpy(&s, read, 2);
                sum += static_cast<float>(s);
                read += 2;
            } else {
                float s;
                std::memcpy(&s, read, 4);
                sum += s;
                read += 4;
            }
        }
        mono.push_back(sum * scale);
    }
}

}  // namespace sound
