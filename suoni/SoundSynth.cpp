// Writes the game's twelve sounds: one piano-like tone per white key
// ("1.wav" .. "11.wav", C4 up to F5) and the success jingle "(note).wav".
// 44.1 kHz, 16-bit mono PCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int SampleRate = 44100;
constexpr double PeakLevel = 0.7079;  // -3 dBFS

// MIDI numbers of the white keys 1..11: C4 D4 E4 F4 G4 A4 B4 C5 D5 E5 F5.
constexpr int KeyMidi[11] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77};

double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A struck string: a few harmonics, quick attack, each harmonic dying away
// faster than the one below it.
void addTone(std::vector<double>& out, double startSeconds, double f0, double seconds, double brightness) {
    const int start = static_cast<int>(startSeconds * SampleRate);
    const int length = static_cast<int>(seconds * SampleRate);
    const double attack = 0.004 * SampleRate;
    const double release = 0.05 * SampleRate;
    if (out.size() < static_cast<std::size_t>(start + length)) out.resize(static_cast<std::size_t>(start + length));
    for (int n = 0; n < length; ++n) {
        const double t = static_cast<double>(n) / SampleRate;
        double v = 0;
        for (int h = 1; h <= 6; ++h) {
            const double amplitude = std::pow(brightness, h - 1) / h;
            const double decay = std::exp(-t * (2.0 + 1.2 * h));
            v += amplitude * decay * std::sin(2 * std::numbers::pi * f0 * h * t);
        }
        // Raised-cosine edges: no click at the start or the end.
        if (n < attack) v *= 0.5 - 0.5 * std::cos(std::numbers::pi * n / attack);
        if (n > length - release) v *= 0.5 - 0.5 * std::cos(std::numbers::pi * (length - n) / release);
        out[static_cast<std::size_t>(start + n)] += v;
    }
}

bool writeWav(const std::string& path, std::vector<double> samples) {
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0 ? PeakLevel / peak : 0;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [gain](double s) { return static_cast<std::int16_t>(std::lround(s * gain * 32767)); });

    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };  // little-endian host
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF", 4);
    u32(36 + dataBytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(SampleRate);
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    file.write("data", 4);
    u32(dataBytes);
    file.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(dataBytes));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s CARTELLA\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (int key = 1; key <= 11; ++key) {
        std::vector<double> tone;
        addTone(tone, 0, frequency(KeyMidi[key - 1]), 1.2, 0.45);
        if (!writeWav(folder + "/" + std::to_string(key) + ".wav", tone)) return 1;
    }
    // The success jingle: a quick, bright arpeggio up to the high C.
    std::vector<double> jingle;
    const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const double start = 0.11 * i;
        addTone(jingle, start, frequency(arpeggio[i]), 1.4 - start, 0.7);
    }
    return writeWav(folder + "/(note).wav", jingle) ? 0 : 1;
}
