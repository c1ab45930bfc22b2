// Renders the listener's corpus into a folder: takes of notes from a
// General MIDI SoundFont (piano, recorder, flute, voice, choir; every
// semitone from do4 to si5, a recorder also an octave higher as it sounds),
// in tune, detuned, with vibrato and in noise; then what must give no
// note: silence, a room's noises, Italian speech and the game's own twelve
// sounds, as they are and through simulated rooms. corpus.tsv lists it all.
//
//   quintavo_listen_corpus SOUNDFONT SUONI-FOLDER OUT-FOLDER SPEECH.wav...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Manifest.h"
#include "Signals.h"
#include "WavRead.h"
#include "suoni/PartialFrequency.h"
#include "suoni/SoundFontSynth.h"
#include "suoni/WavFile.h"

namespace {

using namespace corpus;

struct Instrument {
    const char* name;
    int program;  // General MIDI, from 0
    int octaves;  // above the keys played: a soprano recorder sounds an octave above
};
constexpr Instrument Instruments[] = {
    {"piano", 0, 0}, {"recorder", 74, 0}, {"recorder-high", 74, 1}, {"flute", 73, 0}, {"voice", 53, 0}, {"choir", 52, 0},
};
constexpr int LowestKey = 60, Keys = 24;  // do4 .. si5

constexpr double LeadSeconds = 0.3;   // before a take's first note
constexpr double SlotSeconds = 1.2;   // from one note to the next
constexpr double HeldSeconds = 0.8;   // how long each key is held
constexpr double NoteDbfs = -20;      // each note's RMS while held
constexpr double NoiseSnrDb = 20;
constexpr double DetuneCents[] = {40, -40, 20, -20};  // note after note, in the detuned take
constexpr double VibratoCents = 35, VibratoHz = 5.5;

constexpr const char* GameSounds[] = {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav",
                                      "7.wav", "8.wav", "9.wav", "10.wav", "11.wav", "(note).wav"};
constexpr double GameSlotSeconds = 2.5;  // a sound (1.5 s at most) and a second of its ring
constexpr double RoomSeconds[] = {0.4, 0.5, 0.6, 1.0};  // 1 s: a hall, beyond a classroom
constexpr double RoomPeakDbfs = -3;      // the microphone hears the game loud: the longest ring

// How far a note is from wantedHz, in cents: the median of its first four
// partials' (an ensemble's partials spread, and a recorder's are a little
// stretched), over its held part.
double centsOff(const std::vector<float>& note, int rate, double wantedHz) {
    std::vector<double> partials;
    for (int h = 1; h <= 4; ++h) {
        const double hz = suoni::partialFrequency(note, rate, wantedHz * h, static_cast<std::size_t>(0.1 * rate),
                                                  static_cast<std::size_t>(0.55 * rate));
        partials.push_back(1200 * std::log2(hz / (wantedHz * h)));
    }
    std::sort(partials.begin(), partials.end());
    return (partials[1] + partials[2]) / 2;
}

double fromDb(double db) { return std::pow(10.0, db / 20); }
long at(double seconds, int rate) { return std::lround(seconds * rate); }

struct Out {
    std::string folder;
    Manifest manifest;
    void write(const std::string& name, const std::vector<float>& samples, int rate) {
        if (!suoni::writeWav(folder + "/" + name, samples, rate)) throw std::runtime_error("non riesco a scrivere " + name);
    }
};

void renderTake(Out& out, suoni::SoundFontSynth& synth, const Instrument& instrument, const std::string& variant,
                int rate) {
    const std::string file = std::string("notes-") + instrument.name + "-" + variant + "-" + std::to_string(rate) + ".wav";
    std::vector<float> take(static_cast<std::size_t>(at(LeadSeconds + Keys * SlotSeconds, rate)));
    for (int i = 0; i < Keys; ++i) {
        const int key = LowestKey + i + 12 * instrument.octaves;
        const double cents = variant == "detuned" ? DetuneCents[i % 4] : 0;
        const double keyHz = 440 * std::exp2((key - 69) / 12.0);
        const double wantedHz = keyHz * std::exp2(cents / 1200);
        // The SoundFont's own samples are up to 15 cents out of tune: each
        // note is rendered once, measured and rendered again retuned by that.
        suoni::KeyTuning tuning = suoni::equalTemperament();
        std::vector<float> note;
        double error = 0, retune = 0;
        for (int pass = 0; pass < 2; ++pass) {
            retune -= std::round(error);
            tuning[static_cast<std::size_t>(key)] = 100.0 * key + cents + retune + 0.5;
            note = synth.render(instrument.program, {{key, 100, 0.0, HeldSeconds}}, SlotSeconds, tuning);
            error = centsOff(note, rate, wantedHz);
        }
        // The release may ring past the slot: faded out over its last 30 ms.
        const auto fade = static_cast<std::size_t>(at(0.03, rate));
        for (std::size_t n = 0; n < fade; ++n)
            note[note.size() - 1 - n] *= static_cast<float>(n) / static_cast<float>(fade);
        if (variant == "vibrato") note = withVibrato(note, rate, VibratoCents, VibratoHz);
        const double measured = cents + error;
        scale(note, fromDb(NoteDbfs) / rmsOf(note, static_cast<std::size_t>(at(0.05, rate)),
                                             static_cast<std::size_t>(at(HeldSeconds, rate))));
        double peak = 0;
        for (float s : note) peak = std::max(peak, static_cast<double>(std::abs(s)));
        long audible = 0;
        while (audible < static_cast<long>(note.size()) && std::abs(note[static_cast<std::size_t>(audible)]) < peak / 10)
            ++audible;
        const long on = at(LeadSeconds + i * SlotSeconds, rate);
        addInto(take, note, static_cast<std::size_t>(on));
        out.manifest.notes.push_back({file, rate, instrument.name, variant, key, cents, measured,
                                      on, on + audible, on + at(HeldSeconds, rate),
                                      i + 1 < Keys ? on + at(SlotSeconds, rate) : static_cast<long>(take.size())});
    }
    if (variant == "noisy") addInto(take, whiteNoise(take.size(), fromDb(NoteDbfs - NoiseSnrDb), 7), 0);
    out.write(file, take, rate);
}

void renderQuiets(Out& out, int rate, double seconds, const std::vector<std::string>& speech) {
    const auto length = static_cast<std::size_t>(at(seconds, rate));
    const std::size_t half = length / 2, quarter = length / 4;
    const std::string suffix = "-" + std::to_string(rate) + ".wav";

    std::vector<float> silence(length);
    addInto(silence, whiteNoise(length - half, fromDb(-75), 11), half);
    out.write("silence" + suffix, silence, rate);
    out.manifest.quiets.push_back({"silence" + suffix, rate, "silence", 0, static_cast<long>(half)});
    out.manifest.quiets.push_back({"silence" + suffix, rate, "mic-noise", static_cast<long>(half), static_cast<long>(length)});

    std::vector<float> room(length);
    addInto(room, pinkNoise(quarter, fromDb(-35), 12), 0);
    addInto(room, mainsHum(quarter, rate, 50, fromDb(-35)), quarter);
    addInto(room, pinkNoise(3 * quarter, fromDb(-60), 13), quarter);
    addInto(room, clicks(quarter, rate, 14), 2 * quarter);
    addInto(room, pinkNoise(length - 3 * quarter, fromDb(-40), 15), 3 * quarter);
    addInto(room, mainsHum(length - 3 * quarter, rate, 50, fromDb(-40)), 3 * quarter);
    addInto(room, clicks(length - 3 * quarter, rate, 16), 3 * quarter);
    out.write("room" + suffix, room, rate);
    const char* kinds[] = {"pink", "hum", "clicks", "room"};
    for (std::size_t q = 0; q < 4; ++q)
        out.manifest.quiets.push_back({"room" + suffix, rate, kinds[q], static_cast<long>(q * quarter),
                                       static_cast<long>(q == 3 ? length : (q + 1) * quarter)});

    std::vector<float> spoken;
    for (const std::string& path : speech) {
        const std::optional<Sound> voice = readWav(path);
        if (!voice) throw std::runtime_error("non riesco a leggere " + path);
        std::vector<float> samples = resampled(voice->samples, voice->rate, rate);
        scale(samples, fromDb(-23) / rmsOf(samples));
        spoken.insert(spoken.end(), samples.begin(), samples.end());
        spoken.resize(spoken.size() + static_cast<std::size_t>(at(0.5, rate)));
    }
    out.write("speech" + suffix, spoken, rate);
    out.manifest.quiets.push_back({"speech" + suffix, rate, "speech", 0, static_cast<long>(spoken.size())});
}

void renderGame(Out& out, int rate, const std::string& suoni) {
    const std::string suffix = "-" + std::to_string(rate) + ".wav";
    std::vector<float> raw(static_cast<std::size_t>(at(0.5 + std::size(GameSounds) * GameSlotSeconds, rate)));
    std::vector<GameEntry> entries;
    for (std::size_t i = 0; i < std::size(GameSounds); ++i) {
        const std::optional<Sound> sound = readWav(suoni + "/" + GameSounds[i]);
        if (!sound) throw std::runtime_error(std::string("non riesco a leggere ") + GameSounds[i]);
        const std::vector<float> samples = resampled(sound->samples, sound->rate, rate);
        const long start = at(0.5 + static_cast<double>(i) * GameSlotSeconds, rate);
        addInto(raw, samples, static_cast<std::size_t>(start));
        entries.push_back({"", rate, "", GameSounds[i], start, start + static_cast<long>(samples.size())});
    }
    const auto add = [&](const std::string& room, const std::vector<float>& samples) {
        const std::string file = "game-" + room + suffix;
        out.write(file, samples, rate);
        for (GameEntry entry : entries) {
            entry.file = file;
            entry.room = room;
            out.manifest.games.push_back(entry);
        }
    };
    add("raw", raw);
    for (double rt60 : RoomSeconds) {
        std::vector<float> heard = convolved(raw, roomImpulse(rate, rt60, 21));
        heard.resize(raw.size());
        double peak = 0;
        for (float s : heard) peak = std::max(peak, static_cast<double>(std::abs(s)));
        scale(heard, fromDb(RoomPeakDbfs) / peak);
        char room[16];
        std::snprintf(room, sizeof room, "rt%.1f", rt60);
        add(room, heard);
    }
}

int run(const std::string& soundFont, const std::string& suoni, const std::string& folder,
        const std::vector<std::string>& speech) {
    Out out{folder, {}};
    for (int rate : {44100, 48000}) {
        suoni::SoundFontSynth synth(soundFont, rate);
        const std::vector<std::string> variants =
            rate == 44100 ? std::vector<std::string>{"clean", "detuned", "vibrato", "noisy"}
                          : std::vector<std::string>{"clean"};
        for (const Instrument& instrument : Instruments)
            for (const std::string& variant : variants) renderTake(out, synth, instrument, variant, rate);
        renderQuiets(out, rate, rate == 44100 ? 60 : 20, speech);
        renderGame(out, rate, suoni);
    }
    std::ofstream(folder + "/corpus.tsv") << manifestText(out.manifest);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "uso: %s SOUNDFONT CARTELLA-SUONI CARTELLA PARLATO.wav...\n", argv[0]);
        return 2;
    }
    try {
        return run(argv[1], argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
