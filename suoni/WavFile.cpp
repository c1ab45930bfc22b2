/*
 * Converts float samples to 16-bit integers and writes them behind a 44-byte WAV header. Both
 * public functions round through pcm, so figures measured on the rounded samples hold for the
 * file.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace suoni {

namespace {

std::int16_t pcm(float sample) {
    // Clamped before the cast, which would otherwise wrap loud samples round to the opposite sign.
    // 0.5 becomes 16383.5, rounded to 16384.
    return static_cast<std::int16_t>(std::clamp(std::lround(sample * 32767.0), -32767L, 32767L));
}

}  // namespace

std::vector<float> roundedTo16Bits(const std::vector<float>& samples) {
    std::vector<float> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) { return static_cast<float>(pcm(s) / 32767.0); });
    return out;
}

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
    std::vector<std::int16_t> data(samples.size());
    std::transform(samples.begin(), samples.end(), data.begin(), pcm);
    const auto dataBytes = static_cast<std::uint32_t>(data.size() * 2);
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };  // little-endian host
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36.
    u32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, at two bytes a sample.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(dataBytes);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(dataBytes));
    return static_cast<bool>(file);
}

}  // namespace suoni
