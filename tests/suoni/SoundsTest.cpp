// The rendered sounds, read back as the game plays them: each key a piano
// note in tune within a cent, all at one loudness, without clicks; the
// jingle short and unlike any single key. Every figure is measured on the
// files themselves, by other means than the renderer's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "sound/SoundFile.h"

namespace {

constexpr int Rate = 44100;

struct Wav {
    int rate = 0;
    std::vector<double> samples;  // -1..1
};

unsigned field(const std::string& header, std::size_t at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(header[at + static_cast<std::size_t>(i)]);
    return v;
}

// The samples as the game's own reader gives them, once the header has
// shown them 16-bit mono: the game plays them at 44.1 kHz as they are.
Wav load(const std::string& file) {
    Wav wav;
    const std::string path = std::string(QUINTAVO_SOUND_DIR) + "/" + file;
    std::ifstream in(path, std::ios::binary);
    const std::string header(std::istreambuf_iterator<char>(in), {});
    if (header.size() < 44 || header.compare(0, 4, "RIFF") != 0 || header.compare(8, 8, "WAVEfmt ") != 0) {
        ADD_FAILURE() << path << ": no WAV";
        return wav;
    }
    EXPECT_EQ(field(header, 20, 2), 1u) << "linear PCM";
    EXPECT_EQ(field(header, 22, 2), 1u) << "mono";
    EXPECT_EQ(field(header, 34, 2), 16u) << "16-bit";
    wav.rate = static_cast<int>(field(header, 24, 4));
    const auto bytes = sound::readSoundFile(path);
    if (!bytes) {
        ADD_FAILURE() << path << ": the game would not play it";
        return wav;
    }
    std::vector<std::int16_t> pcm(bytes->size() / 2);
    std::memcpy(pcm.data(), bytes->data(), pcm.size() * 2);
    for (const std::int16_t sample : pcm) wav.samples.push_back(sample / 32768.0);
    return wav;
}

// The magnitude of the Hann-windowed stretch at frequency f: the window keeps
// a strong partial an octave away from leaking into the one measured.
double magnitudeAt(const Wav& wav, std::size_t from, std::size_t count, double f) {
    count = std::min(count, wav.samples.size() - std::min(from, wav.samples.size()));
    std::complex<double> sum = 0;
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * f / wav.rate);
    std::complex<double> w = 1;
    for (std::size_t n = 0; n < count; ++n, w *= step) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(count));
        sum += hann * wav.samples[from + n] * w;
    }
    return std::abs(sum);
}

// The strongest frequency within [low, high]: a 0.5 Hz grid, then a
// golden-section search on the peak to a small fraction of a cent.
double strongestFrequency(const Wav& wav, std::size_t from, std::size_t count, double low, double high) {
    double best = low, bestMagnitude = -1;
    for (double f = low; f <= high; f += 0.5) {
        const double m = magnitudeAt(wav, from, count, f);
        if (m > bestMagnitude) bestMagnitude = m, best = f;
    }
    double a = best - 0.5, b = best + 0.5;
    for (int i = 0; i < 40; ++i) {
        const double c = b - (b - a) * 0.618, d = a + (b - a) * 0.618;
        if (magnitudeAt(wav, from, count, c) > magnitudeAt(wav, from, count, d))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

// The equal-tempered note, from C4 up to C7, loudest over the stretch, in semitones from A4.
int loudestSemitone(const Wav& wav, std::size_t from, std::size_t count) {
    int loudest = -9;
    for (int semitone = -9; semitone <= 27; ++semitone)
        if (magnitudeAt(wav, from, count, 440 * std::exp2(semitone / 12.0)) >
            magnitudeAt(wav, from, count, 440 * std::exp2(loudest / 12.0)))
            loudest = semitone;
    return loudest;
}

double peakDb(const Wav& wav) {
    double peak = 0;
    for (double s : wav.samples) peak = std::max(peak, std::abs(s));
    return 20 * std::log10(peak);
}

double rmsDb(const Wav& wav, std::size_t count) {
    count = std::min(count, wav.samples.size());
    double sum = 0;
    for (std::size_t n = 0; n < count; ++n) sum += wav.samples[n] * wav.samples[n];
    return 10 * std::log10(sum / static_cast<double>(count));
}

double loudestWithin(const Wav& wav, std::size_t from, std::size_t count) {
    double loudest = 0;
    for (std::size_t n = from; n < from + count && n < wav.samples.size(); ++n)
        loudest = std::max(loudest, std::abs(wav.samples[n]));
    return loudest;
}

double cents(double f, double reference) { return 1200 * std::log2(f / reference); }

double equalTempered(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Key {
    int index;
    const char* name;
    int midi;
};
// The white keys from middle C: "1.wav" is C4.
constexpr Key Keys[] = {{1, "C4", 60},  {2, "D4", 62},  {3, "E4", 64}, {4, "F4", 65},
                        {5, "G4", 67},  {6, "A4", 69},  {7, "B4", 71}, {8, "C5", 72},
                        {9, "D5", 74},  {10, "E5", 76}, {11, "F5", 77}};

// From just after the hammer's strike through the loud part of the note: 45 ms to 0.73 s.
void PrintTo(const Key& key, std::ostream* out) { *out << key.name; }

constexpr std::size_t PitchFrom = 2000, PitchLength = 30000;

class EveryKey : public ::testing::TestWithParam<Key> {
protected:
    void SetUp() override {
        wav = load(std::to_string(GetParam().index) + ".wav");
        ASSERT_EQ(wav.rate, Rate);
        ASSERT_GT(wav.samples.size(), static_cast<std::size_t>(Rate));
    }
    Wav wav;
};

TEST_P(EveryKey, IsInTuneWithinACentOnItsFundamental) {
    const double expected = equalTempered(GetParam().midi);
    // A fifth either side holds the fundamental and no other partial.
    const double found = strongestFrequency(wav, PitchFrom, PitchLength, expected / 1.5, expected * 1.5);
    EXPECT_LT(std::abs(cents(found, expected)), 1.0) << found << " Hz for " << expected << " Hz";
    // And it is the fundamental: an octave lower there is nothing (a note an
    // octave down would show its own fundamental there, its second partial here).
    const double below = magnitudeAt(wav, PitchFrom, PitchLength, strongestFrequency(wav, PitchFrom, PitchLength, expected / 2.2, expected / 1.8));
    EXPECT_LT(below, magnitudeAt(wav, PitchFrom, PitchLength, found) / 30);
}

TEST_P(EveryKey, StartsAndEndsInSilenceWithAPianosAttackAndDecay) {
    const double seconds = static_cast<double>(wav.samples.size()) / Rate;
    EXPECT_NEAR(seconds, 1.5, 0.05);
    // Silent ends that open and close gently: no step from silence to sound.
    EXPECT_LE(std::abs(wav.samples.front()), 1 / 32768.0);
    EXPECT_LE(std::abs(wav.samples.back()), 1 / 32768.0);
    EXPECT_LT(loudestWithin(wav, 0, 4), 0.01);
    EXPECT_LT(loudestWithin(wav, wav.samples.size() - 4, 4), 0.001);
    // Struck: loud within 20 ms. Dying away: a tenth of that in the last 0.2 s.
    const double attack = loudestWithin(wav, 0, 882);
    EXPECT_GT(attack, 0.3);
    EXPECT_LT(loudestWithin(wav, wav.samples.size() - 8820, 8820), attack / 10);
    // And still sounding, though quieter, at a second.
    const double atOneSecond = loudestWithin(wav, Rate, 2205);
    EXPECT_GT(atOneSecond, attack / 100);
    EXPECT_LT(atOneSecond, attack / 2);
}

TEST_P(EveryKey, PeaksBetweenMinusSixAndMinusOneDecibels) {
    EXPECT_GE(peakDb(wav), -6.0);
    EXPECT_LE(peakDb(wav), -1.0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryKey, ::testing::ValuesIn(Keys),
                         [](const ::testing::TestParamInfo<Key>& key) { return std::string(key.param.name); });

TEST(Sounds, NoKeyGivesItselfAwayByItsLoudness) {
    double quietest = 0, loudest = -200;
    for (const Key& key : Keys) {
        const double rms = rmsDb(load(std::to_string(key.index) + ".wav"), Rate / 2);
        SCOPED_TRACE(key.name);
        EXPECT_GT(rms, -30.0);
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    EXPECT_LE(loudest - quietest, 1.5) << "RMS over the first half second, from " << quietest << " to " << loudest << " dBFS";
}

TEST(Sounds, TheSuccessJingleIsShortBrightAndClimbs) {
    const Wav wav = load("(note).wav");
    ASSERT_EQ(wav.rate, Rate);
    const double seconds = static_cast<double>(wav.samples.size()) / Rate;
    EXPECT_LE(seconds, 1.5);
    EXPECT_GE(seconds, 0.5);
    EXPECT_GE(peakDb(wav), -6.0);
    EXPECT_LE(peakDb(wav), -1.0);
    EXPECT_LE(std::abs(wav.samples.front()), 1 / 32768.0);
    EXPECT_LE(std::abs(wav.samples.back()), 1 / 32768.0);
    // Not one steady pitch: the strongest pitch, every 30 ms over its first
    // 0.6 s, climbs through at least three notes and never falls back.
    std::vector<int> climb;  // in semitones from A4
    for (std::size_t from = 0; from < static_cast<std::size_t>(0.6 * Rate); from += Rate * 3 / 100) {
        const int semitone = loudestSemitone(wav, from, 3000);
        if (climb.empty() || semitone != climb.back()) climb.push_back(semitone);
    }
    std::string heard;
    for (int semitone : climb) heard += " " + std::to_string(semitone);
    EXPECT_GE(climb.size(), 3u) << heard;
    EXPECT_TRUE(std::is_sorted(climb.begin(), climb.end())) << heard;
    EXPECT_GE(climb.back() - climb.front(), 7) << heard;
}

}  // namespace
