// Renders the game's twelve sounds at build time from a SoundFont, under the
// names of their list (SoundNames.txt): the white keys 1 to 11 (C4 up to F5)
// on its acoustic grand piano, each tuned to equal temperament at A4 = 440 Hz
// and brought to one loudness, and the success jingle, a quick major
// arpeggio on its celesta.
// 44.1 kHz, 16-bit mono. Prints nothing unless it fails; the figures of each
// key go to REPORT when it is given.
#include "FineTransposition.h"
#include "PartialFrequency.h"
#include "SoundFontSynth.h"
#include "WavFile.h"
#include "suoni/SoundNames.h"  // written by the build from SoundNames.txt

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace suoni;

constexpr int Rate = 44100;
constexpr int GrandPiano = 0, Celesta = 8;  // General MIDI programs in bank 0

constexpr int KeyMidi[11] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77};
constexpr const char* KeyName[11] = {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5", "D5", "E5", "F5"};
static_assert(std::size(KeyMidi) + 1 == quintavo::SoundNames.size(), "a sound for each key, then the jingle");
// Mezzo-forte. At velocity 110 the SoundFont plays brighter samples whose
// pitch glides down by up to 6 cents after the strike, too far to be in tune.
constexpr int KeyVelocity = 100;
constexpr double KeySeconds = 1.5, KeyReleasedAt = 1.15, KeyFadeSeconds = 0.3;

// The stretch whose pitch a key is tuned by: from just after the hammer's
// strike through the loud part of the note, 45 ms to 0.73 s.
constexpr std::size_t PitchFrom = 2000, PitchLength = 30000;

// The loudness every key is brought to is chosen so that each key's peak
// stays inside these bounds (dBFS), with a half-decibel margin.
constexpr double LowestPeak = -5.5, HighestPeak = -1.5;
constexpr double RmsSeconds = 0.5;

constexpr double JinglePeak = -3.0;

double equalTempered(int midi) { return 440.0 * std::exp2((midi - 69) / 12.0); }

double centsOff(const std::vector<float>& sound, int midi, std::size_t from, std::size_t length) {
    const double target = equalTempered(midi);
    return 1200 * std::log2(partialFrequency(sound, Rate, target, from, length) / target);
}

double decibels(double amplitude) { return 20 * std::log10(amplitude); }

double peakOf(const std::vector<float>& sound) {
    double peak = 0;
    for (float s : sound) peak = std::max(peak, static_cast<double>(std::abs(s)));
    return peak;
}

double rmsOf(const std::vector<float>& sound, std::size_t count) {
    count = std::min(count, sound.size());
    double sum = 0;
    for (std::size_t n = 0; n < count; ++n) sum += static_cast<double>(sound[n]) * sound[n];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

std::vector<float> scaled(std::vector<float> sound, double gain) {
    for (float& s : sound) s = static_cast<float>(s * gain);
    return sound;
}

// `seconds` of the sound from its onset (the synthesiser starts a note a few
// samples late), with raised-cosine edges: a 0.7 ms fade-in and a gentle
// fade-out, so that the first and the last sample are silent and neither end clicks.
std::vector<float> shaped(const std::vector<float>& raw, double seconds, double fadeSeconds) {
    constexpr std::size_t FadeIn = 32;
    const double threshold = peakOf(raw) / 100;  // -40 dB below the peak
    std::size_t onset = 0;
    while (onset < raw.size() && std::abs(raw[onset]) < threshold) ++onset;
    const std::size_t start = onset > FadeIn ? onset - FadeIn : 0;
    const auto length = static_cast<std::size_t>(std::lround(seconds * Rate));
    const auto fade = static_cast<std::size_t>(std::lround(fadeSeconds * Rate));
    std::vector<float> out(length);
    const double pi = std::acos(-1.0);
    for (std::size_t n = 0; n < length && start + n < raw.size(); ++n) {
        double gain = 1;
        if (n < FadeIn) gain *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(n) / FadeIn);
        const std::size_t left = length - 1 - n;
        if (left < fade) gain *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(left) / static_cast<double>(fade));
        out[n] = static_cast<float>(raw[start + n] * gain);
    }
    return out;
}

struct Key {
    std::vector<float> sound;  // not yet at its final loudness
    double centsBefore = 0;    // as the SoundFont plays it
    int wholeCents = 0;        // moved by FluidSynth's key tuning
    double fineCents = 0;      // moved by transposition
};

// Render, measure, retune, render again: whole cents through the key tuning,
// then the rest (FluidSynth truncates a pitch to whole cents) by transposing.
Key tunedKey(SoundFontSynth& synth, int midi) {
    KeyTuning tuning = equalTemperament();
    const std::vector<Note> press = {{midi, KeyVelocity, 0.0, KeyReleasedAt}};
    const double renderSeconds = KeySeconds + 0.1;  // room for the onset to be trimmed
    Key key;
    std::vector<float> raw = synth.render(GrandPiano, press, renderSeconds, tuning);
    key.sound = shaped(raw, KeySeconds, KeyFadeSeconds);
    key.centsBefore = centsOff(key.sound, midi, PitchFrom, PitchLength);
    double error = key.centsBefore;
    for (int pass = 0; pass < 3 && std::abs(error) >= 0.5; ++pass) {
        key.wholeCents -= static_cast<int>(std::lround(error));
        // Half a cent above the whole cent that FluidSynth's truncation keeps.
        tuning[static_cast<std::size_t>(midi)] = 100.0 * midi + key.wholeCents + 0.5;
        raw = synth.render(GrandPiano, press, renderSeconds, tuning);
        key.sound = shaped(raw, KeySeconds, KeyFadeSeconds);
        error = centsOff(key.sound, midi, PitchFrom, PitchLength);
    }
    for (int pass = 0; pass < 4 && std::abs(error) > 0.01; ++pass) {
        key.fineCents -= error;
        key.sound = shaped(transposed(raw, key.fineCents), KeySeconds, KeyFadeSeconds);
        error = centsOff(key.sound, midi, PitchFrom, PitchLength);
    }
    return key;
}

// One gain per key: every key with the same RMS over its first half second,
// at the level that keeps every peak within bounds.
std::vector<double> levellingGains(const std::vector<Key>& keys) {
    double lowest = -1e9, highest = 1e9;  // the common RMS level, in dBFS
    for (const Key& key : keys) {
        const double crest = decibels(peakOf(key.sound)) - decibels(rmsOf(key.sound, RmsSeconds * Rate));
        lowest = std::max(lowest, LowestPeak - crest);
        highest = std::min(highest, HighestPeak - crest);
    }
    const double level = (lowest + highest) / 2;
    std::vector<double> gains;
    for (const Key& key : keys) {
        const double rms = decibels(rmsOf(key.sound, RmsSeconds * Rate));
        const double peak = decibels(peakOf(key.sound));
        // Only when no common level fits every peak does the peak win over the RMS.
        const double gainDb = std::clamp(level - rms, LowestPeak - peak, HighestPeak - peak);
        gains.push_back(std::pow(10.0, gainDb / 20));
    }
    return gains;
}

// C5 E5 G5 C6 rising quickly, ringing together at the top, on the celesta:
// brighter than the piano and unlike any single key. Each bell is tuned to
// the nearest whole cent.
std::vector<float> jingle(SoundFontSynth& synth) {
    constexpr int Arpeggio[] = {72, 76, 79, 84};
    constexpr int Velocity = 100;
    KeyTuning tuning = equalTemperament();
    for (int midi : Arpeggio) {
        const std::vector<float> alone = synth.render(Celesta, {{midi, Velocity, 0.0, 0.5}}, 0.5, tuning);
        const double error = centsOff(alone, midi, 1000, 11025);
        tuning[static_cast<std::size_t>(midi)] = 100.0 * midi - static_cast<double>(std::lround(error)) + 0.5;
    }
    std::vector<Note> notes;
    for (int i = 0; i < 4; ++i) notes.push_back({Arpeggio[i], Velocity, 0.1 * i, 0.9});
    const std::vector<float> sound = shaped(synth.render(Celesta, notes, 1.4, tuning), 1.3, 0.35);
    return scaled(sound, std::pow(10.0, JinglePeak / 20) / peakOf(sound));
}

int run(const std::string& soundFont, const std::string& folder, const std::string& reportPath) {
    SoundFontSynth synth(soundFont, Rate);
    std::vector<Key> keys;
    for (int midi : KeyMidi) keys.push_back(tunedKey(synth, midi));
    const std::vector<double> gains = levellingGains(keys);

    std::string report = "key note  before(cents) whole  fine    after(cents) peak(dBFS) rms0.5s(dBFS)\n";
    int status = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::vector<float> sound = roundedTo16Bits(scaled(keys[i].sound, gains[i]));
        const double after = centsOff(sound, KeyMidi[i], PitchFrom, PitchLength);
        char line[160];
        std::snprintf(line, sizeof line, "%3zu %-4s %+8.2f %10d %+7.2f %+10.2f %11.2f %12.2f\n", i + 1, KeyName[i],
                      keys[i].centsBefore, keys[i].wholeCents, keys[i].fineCents, after, decibels(peakOf(sound)),
                      decibels(rmsOf(sound, RmsSeconds * Rate)));
        report += line;
        const std::string path = folder + "/" + std::string(quintavo::SoundNames[i]);
        if (!writeWav(path, sound, Rate)) {
            std::fprintf(stderr, "non riesco a scrivere %s\n", path.c_str());
            return 1;
        }
        if (std::abs(after) > 0.25) {
            std::fprintf(stderr, "il tasto %s resta stonato di %+.2f cent\n", KeyName[i], after);
            status = 1;
        }
    }
    const std::string jinglePath = folder + "/" + std::string(quintavo::SoundNames.back());
    if (!writeWav(jinglePath, roundedTo16Bits(jingle(synth)), Rate)) {
        std::fprintf(stderr, "non riesco a scrivere %s\n", jinglePath.c_str());
        return 1;
    }
    if (!reportPath.empty()) std::ofstream(reportPath) << report;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "uso: %s SOUNDFONT CARTELLA [RESOCONTO]\n", argv[0]);
        return 2;
    }
    try {
        return run(argv[1], argv[2], argc == 4 ? argv[3] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
