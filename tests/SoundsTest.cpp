// The generated sounds, read back through SDL as the game plays them: each
// key in tune within a cent, at a sane level, without clicks; the jingle
// short and unlike any single key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Wav {
    int rate = 0;
    std::vector<double> samples;  // -1..1
};

Wav load(const std::string& file) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    Wav wav;
    const std::string path = std::string(QUINTAVO_SOUND_DIR) + "/" + file;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length)) {
        ADD_FAILURE() << path << ": " << SDL_GetError();
        return wav;
    }
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    EXPECT_EQ(format.channels, 1);
    wav.rate = format.freq;
    const auto* pcm = reinterpret_cast<const Sint16*>(data);
    for (Uint32 i = 0; i < length / 2; ++i) wav.samples.push_back(pcm[i] / 32768.0);
    SDL_FreeWAV(data);
    return wav;
}

double magnitudeAt(const std::vector<double>& x, std::size_t from, std::size_t count, double f, int rate) {
    std::complex<double> sum = 0;
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * f / rate);
    std::complex<double> w = 1;
    for (std::size_t n = from; n < from + count && n < x.size(); ++n, w *= step) sum += x[n] * w;
    return std::abs(sum);
}

// The strongest frequency within [low, high], to a small fraction of a cent.
double strongestFrequency(const Wav& wav, std::size_t from, std::size_t count, double low, double high) {
    double best = low, bestMagnitude = -1;
    for (double f = low; f <= high; f += 0.5) {
        const double m = magnitudeAt(wav.samples, from, count, f, wav.rate);
        if (m > bestMagnitude) bestMagnitude = m, best = f;
    }
    double a = best - 0.5, b = best + 0.5;
    for (int i = 0; i < 40; ++i) {  // golden-section refinement
        const double c = b - (b - a) * 0.618, d = a + (b - a) * 0.618;
        if (magnitudeAt(wav.samples, from, count, c, wav.rate) > magnitudeAt(wav.samples, from, count, d, wav.rate))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

double peakDb(const Wav& wav) {
    double peak = 0;
    for (double s : wav.samples) peak = std::max(peak, std::abs(s));
    return 20 * std::log10(peak);
}

double cents(double f, double reference) { return 1200 * std::log2(f / reference); }

TEST(Sounds, EveryKeyIsInTuneAtASaneLevelWithoutClicks) {
    const char* names[] = {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5", "D5", "E5", "F5"};
    const int midi[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77};
    for (int key = 1; key <= 11; ++key) {
        SCOPED_TRACE(names[key - 1]);
        const Wav wav = load(std::to_string(key) + ".wav");
        ASSERT_EQ(wav.rate, 44100);
        const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
        EXPECT_NEAR(seconds, 1.2, 0.1);
        const double expected = 440.0 * std::pow(2.0, (midi[key - 1] - 69) / 12.0);
        // Search a fifth either side: a wrong note would land far from the mark.
        const double found = strongestFrequency(wav, 2000, 30000, expected / 1.5, expected * 1.5);
        EXPECT_LT(std::abs(cents(found, expected)), 1.0) << found << " Hz for " << expected;
        EXPECT_GE(peakDb(wav), -6.0);
        EXPECT_LE(peakDb(wav), -1.0);
        EXPECT_LT(std::abs(wav.samples.front()), 0.001);
        EXPECT_LT(std::abs(wav.samples.back()), 0.001);
        // A quick attack: loud within 20 ms. A natural decay: quieter at the end.
        double early = 0, late = 0;
        for (int n = 0; n < 882; ++n) early = std::max(early, std::abs(wav.samples[n]));
        for (std::size_t n = wav.samples.size() - 8820; n < wav.samples.size(); ++n)
            late = std::max(late, std::abs(wav.samples[n]));
        EXPECT_GT(early, 0.3);
        EXPECT_LT(late, early / 4);
    }
}

TEST(Sounds, TheSuccessJingleIsShortBrightAndClimbs) {
    const Wav wav = load("(note).wav");
    ASSERT_EQ(wav.rate, 44100);
    EXPECT_LE(static_cast<double>(wav.samples.size()) / wav.rate, 1.5);
    EXPECT_GE(peakDb(wav), -6.0);
    EXPECT_LE(peakDb(wav), -1.0);
    EXPECT_LT(std::abs(wav.samples.front()), 0.001);
    EXPECT_LT(std::abs(wav.samples.back()), 0.001);
    // Its first note and its last added note are far apart: no single key.
    const double first = strongestFrequency(wav, 0, 4000, 400, 1200);
    const double top = strongestFrequency(wav, 15500, 8000, 900, 1200);
    EXPECT_NEAR(cents(first, 523.25), 0, 30);
    EXPECT_NEAR(cents(top, 1046.5), 0, 30);
}

}  // namespace
