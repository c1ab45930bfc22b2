#include "sound/WavSamples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "sound/SoundOutput.h"

namespace sound {

namespace {

std::uint32_t le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

bool is(std::span<const std::uint8_t> b, std::size_t at, std::string_view id) {
    return std::memcmp(b.data() + at, id.data(), 4) == 0;
}

constexpr std::uint16_t Pcm = 1, Float = 3, Extensible = 0xFFFE;
constexpr std::size_t MaxSamples = std::size_t{10} * 60 * Rate;

struct Format {
    std::uint16_t tag = 0;
    unsigned channels = 0, rate = 0, blockAlign = 0, bits = 0;

    // The formats read, with rates from telephone to studio; any other is no sound.
    bool readable() const {
        const bool width = tag == Pcm ? bits == 8 || bits == 16 || bits == 24 || bits == 32
                                      : tag == Float && (bits == 32 || bits == 64);
        return width && channels >= 1 && channels <= 32 && rate >= 8000 && rate <= 384000 &&
               blockAlign >= channels * (bits / 8);
    }
};

std::optional<Format> formatOf(std::span<const std::uint8_t> fmt) {
    if (fmt.size() < 16) return std::nullopt;
    Format f{static_cast<std::uint16_t>(le(fmt, 0, 2)), le(fmt, 2, 2), le(fmt, 4, 4), le(fmt, 12, 2), le(fmt, 14, 2)};
    // The extended header names the samples' kind in the first bytes of its GUID.
    if (f.tag == Extensible) f.tag = fmt.size() >= 40 ? static_cast<std::uint16_t>(le(fmt, 24, 2)) : 0;
    if (!f.readable()) return std::nullopt;
    return f;
}

// The floating-point number whose bits these are; memcpy, as not every C++
// library has std::bit_cast.
template <typename Number, typename Bits>
Number fromBits(Bits bits) {
    static_assert(sizeof(Number) == sizeof(Bits));
    Number value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One sample, in the 16-bit range.
double sampleAt(std::span<const std::uint8_t> b, std::size_t at, const Format& f) {
    if (f.tag == Float) {
        const double v = f.bits == 32 ? fromBits<float>(le(b, at, 4))
                                      : fromBits<double>(std::uint64_t{le(b, at + 4, 4)} << 32 | le(b, at, 4));
        return std::isfinite(v) ? v * 32767.0 : 0.0;
    }
    if (f.bits == 8) return (static_cast<int>(b[at]) - 128) * 256.0;  // unsigned
    const int bytes = static_cast<int>(f.bits / 8);
    const std::uint32_t raw = le(b, at, bytes) << (32 - f.bits);  // the sign at the top
    return static_cast<std::int32_t>(raw) / 65536.0;
}

std::int16_t clamped(double v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0))); }

}  // namespace

std::optional<std::vector<std::uint8_t>> wavSamples(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || !is(file, 0, "RIFF") || !is(file, 8, "WAVE")) return std::nullopt;
    // The chunks in turn; the RIFF size, which some writers get wrong, is let be.
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = le(file, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk shorter than its header says is a broken file, not a shorter sound.
        if (size > file.size() - body) return std::nullopt;
        if (is(file, at, "fmt ")) {
            format = formatOf(file.subspan(body, size));
            if (!format) return std::nullopt;
        } else if (is(file, at, "data")) {
            if (!format) return std::nullopt;
            data = file.subspan(body, size);
            break;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!format) return std::nullopt;
    const Format& f = *format;
    const std::size_t frames = data.size() / f.blockAlign;
    if (frames == 0) return std::nullopt;

    std::vector<std::uint8_t> out;
    const auto put = [&out](std::int16_t v) {
        out.resize(out.size() + 2);
        std::memcpy(out.data() + out.size() - 2, &v, 2);
    };
    // The devices' own format, as every sound of the game is: taken as it is.
    if (f.tag == Pcm && f.bits == 16 && f.channels == 1 && f.rate == Rate && std::endian::native == std::endian::little) {
        out.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(frames * 2));
        return out;
    }
    // Any other: the channels mixed to one, then brought to Rate by linear
    // interpolation, which is plenty for the short sounds a game plays.
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double sum = 0;
        for (unsigned c = 0; c < f.channels; ++c) sum += sampleAt(data, i * f.blockAlign + c * (f.bits / 8), f);
        mono[i] = static_cast<float>(sum / f.channels);
    }
    const std::size_t count = static_cast<std::size_t>(static_cast<double>(frames) * Rate / f.rate);
    // Longer than any sound of the game could be, even from a file of its size.
    if (count == 0 || count > MaxSamples) return std::nullopt;
    out.reserve(count * 2);
    const double step = static_cast<double>(f.rate) / Rate;
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const std::size_t j = std::min(static_cast<std::size_t>(at), frames - 1);
        const double here = mono[j], next = j + 1 < frames ? mono[j + 1] : mono[j];
        put(clamped(here + (next - here) * (at - static_cast<double>(j))));
    }
    return out;
}

}  // namespace sound
