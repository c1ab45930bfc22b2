#include "WavRead.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace corpus {

namespace {

std::uint32_t u32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::optional<Sound> readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int format = 0, channels = 0, bits = 0;
    Sound sound;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = u32(chunk + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size() && std::memcmp(chunk, "data", 4) != 0) return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            sound.rate = static_cast<int>(u32(chunk + 12));
            bits = u16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // espeak-ng writes a data chunk whose size it never fills in when writing to a pipe: take what is there.
            const std::size_t length = std::min(size, bytes.size() - body);
            if (channels <= 0) return std::nullopt;
            const std::size_t width = bits / 8 * static_cast<std::size_t>(channels);
            if (width == 0) return std::nullopt;
            const std::size_t frames = length / width;
            sound.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                double sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* p = bytes.data() + body + f * width + static_cast<std::size_t>(c) * (bits / 8);
                    if (format == 1 && bits == 16) {
                        sum += static_cast<std::int16_t>(u16(p)) / 32768.0;
                    } else if (format == 3 && bits == 32) {
                        float v;
                        std::memcpy(&v, p, 4);
                        sum += v;
                    } else {
                        return std::nullopt;
                    }
                }
                sound.samples[f] = static_cast<float>(sum / channels);
            }
            return sound.rate > 0 ? std::optional<Sound>(std::move(sound)) : std::nullopt;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace corpus
