// The listener over the corpus rendered at build time from the SoundFont,
// espeak-ng and the game's own sounds (corpus/RenderCorpus.cpp): each take
// of notes heard whole as a microphone would hand it over, in blocks of
// 10 ms; each stretch that must give no note, and the game's own sounds
// with listening resumed a margin after each ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Hearing.h"
#include "Manifest.h"
#include "WavRead.h"

namespace {

using corpus::Answer;

const corpus::Manifest& manifest() {
    static const corpus::Manifest loaded = [] {
        const auto m = corpus::readManifest(std::string(QUINTAVO_LISTEN_CORPUS) + "/corpus.tsv");
        if (!m) throw std::runtime_error("the listener's corpus is missing from " QUINTAVO_LISTEN_CORPUS);
        return *m;
    }();
    return loaded;
}

corpus::Sound sound(const std::string& file) {
    auto s = corpus::readWav(std::string(QUINTAVO_LISTEN_CORPUS) + "/" + file);
    if (!s) throw std::runtime_error("cannot read " + file);
    return *s;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[(values.size() - 1) / 2];
}

struct Take {
    std::string instrument, variant;
    int rate;
};

void PrintTo(const Take& take, std::ostream* out) {
    *out << take.instrument << ' ' << take.variant << ' ' << take.rate;
}

std::string takeName(const testing::TestParamInfo<Take>& info) {
    std::string name = info.param.instrument + "_" + info.param.variant + "_" + std::to_string(info.param.rate);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// How a take of notes was heard: for each note, its answers in its slot.
struct TakeHeard {
    int notes = 0, wrong = 0, missed = 0, twice = 0;
    std::vector<double> delays;  // ms from the note's audible onset to its answer
    std::vector<std::string> faults;
};

TakeHeard hearTake(const Take& take) {
    TakeHeard result;
    std::vector<const corpus::NoteEntry*> notes;
    for (const auto& n : manifest().notes)
        if (n.instrument == take.instrument && n.variant == take.variant && n.rate == take.rate) notes.push_back(&n);
    if (notes.empty()) throw std::runtime_error("no such take in the corpus");
    const std::vector<Answer> answers = corpus::hearWhole(sound(notes.front()->file));
    for (const corpus::NoteEntry* note : notes) {
        ++result.notes;
        std::vector<Answer> mine;
        for (const Answer& a : answers)
            if (a.at >= note->onSample && a.at < note->untilSample) mine.push_back(a);
        const std::string name = std::to_string(note->midi) + (note->cents != 0 ? " detuned " + std::to_string(static_cast<int>(note->cents)) : "");
        if (mine.empty()) {
            ++result.missed;
            result.faults.push_back(name + ": missed");
            continue;
        }
        if (mine.size() > 1) {
            ++result.twice;
            result.faults.push_back(name + ": answered " + std::to_string(mine.size()) + " times");
        }
        if (mine.front().heard.pitchClass != note->midi % 12) {
            ++result.wrong;
            result.faults.push_back(name + ": heard as " + std::to_string(mine.front().heard.midiNote));
        }
        const double delay = 1000.0 * static_cast<double>(mine.front().at - note->audibleSample) / note->rate;
        result.delays.push_back(delay);
    }
    return result;
}

std::string faultsOf(const TakeHeard& heard) {
    std::string text;
    for (const std::string& f : heard.faults) text += f + "\n";
    return text;
}

const char* const Instruments[] = {"piano", "recorder", "recorder-high", "flute", "voice", "choir"};

std::vector<Take> takes(const std::string& variant, std::initializer_list<int> rates) {
    std::vector<Take> out;
    for (int rate : rates)
        for (const char* instrument : Instruments) out.push_back({instrument, variant, rate});
    return out;
}

class CleanTake : public testing::TestWithParam<Take> {};

// Every note in tune named right, once, at both rates a browser may give;
// soon after it begins: half within 100 ms, none later than 300.
TEST_P(CleanTake, EveryNoteIsNamedOnceSoonAfterItBegins) {
    const TakeHeard heard = hearTake(GetParam());
    EXPECT_EQ(heard.notes, 24);
    EXPECT_EQ(heard.wrong + heard.missed + heard.twice, 0) << faultsOf(heard);
    EXPECT_LE(median(heard.delays), 100);
    EXPECT_LE(*std::max_element(heard.delays.begin(), heard.delays.end()), 300);
}
INSTANTIATE_TEST_SUITE_P(Corpus, CleanTake, testing::ValuesIn(takes("clean", {44100, 48000})), takeName);

class NoisyTake : public testing::TestWithParam<Take> {};

// White noise 20 dB below the notes, in the gaps too: every note named right, once.
TEST_P(NoisyTake, EveryNoteIsNamedOnceInNoise) {
    const TakeHeard heard = hearTake(GetParam());
    EXPECT_EQ(heard.wrong + heard.missed + heard.twice, 0) << faultsOf(heard);
    EXPECT_LE(median(heard.delays), 120);
}
INSTANTIATE_TEST_SUITE_P(Corpus, NoisyTake, testing::ValuesIn(takes("noisy", {44100})), takeName);

class VibratoTake : public testing::TestWithParam<Take> {};

// A vibrato of +-35 cents at 5.5 Hz: still one note, named right.
TEST_P(VibratoTake, EveryNoteIsNamedOnceThroughItsVibrato) {
    const TakeHeard heard = hearTake(GetParam());
    EXPECT_EQ(heard.wrong + heard.missed + heard.twice, 0) << faultsOf(heard);
}
INSTANTIATE_TEST_SUITE_P(Corpus, VibratoTake, testing::ValuesIn(takes("vibrato", {44100})), takeName);

class DetunedTake : public testing::TestWithParam<Take> {};

// Notes 20 and 40 cents sharp and flat, one after the other. A note 40
// cents out lies near the middle between two: a recorder's attack begins
// flatter, the voice's sharper still, the choir's wavers across the middle,
// and such a note may be named as the next note or not at all: at most 2
// in 24, 8 for the voice and the choir. Never twice.
TEST_P(DetunedTake, NotesOutOfTuneAreNamedByTheirNearestNote) {
    const TakeHeard heard = hearTake(GetParam());
    EXPECT_EQ(heard.twice, 0) << faultsOf(heard);
    const std::string& instrument = GetParam().instrument;
    const int allowed = instrument == "voice" || instrument == "choir" ? 8 : 2;
    EXPECT_LE(heard.wrong + heard.missed, allowed) << faultsOf(heard);
}
INSTANTIATE_TEST_SUITE_P(Corpus, DetunedTake, testing::ValuesIn(takes("detuned", {44100})), takeName);

// Silence, a microphone's own noise, pink noise, a 50 Hz hum, clicks, and all of them together.
TEST(CorpusQuiet, NothingIsHeardInSilenceOrTheNoisesOfARoom) {
    int stretches = 0;
    std::map<std::string, std::vector<Answer>> heardIn;
    for (const auto& quiet : manifest().quiets) {
        if (quiet.kind == "speech") continue;
        ++stretches;
        if (!heardIn.count(quiet.file)) heardIn[quiet.file] = corpus::hearWhole(sound(quiet.file));
        for (const Answer& a : heardIn[quiet.file])
            if (a.at >= quiet.fromSample && a.at < quiet.toSample)
                ADD_FAILURE() << quiet.kind << " at " << quiet.rate << " Hz heard as " << a.heard.midiNote << " at "
                              << static_cast<double>(a.at) / quiet.rate << " s";
    }
    EXPECT_EQ(stretches, 12);  // six at each rate
}

// Italian speech by a man, a woman and a child: at most one answer a minute.
TEST(CorpusQuiet, SpeechIsHeardAtMostOnceAMinute) {
    for (const auto& quiet : manifest().quiets) {
        if (quiet.kind != "speech") continue;
        const double minutes = static_cast<double>(quiet.toSample - quiet.fromSample) / quiet.rate / 60;
        const auto answers = corpus::hearWhole(sound(quiet.file));
        EXPECT_GT(minutes, 1.0);
        EXPECT_LE(static_cast<double>(answers.size()), std::max(1.0, std::floor(minutes))) << quiet.rate << " Hz";
    }
}

// The game's twelve sounds as the microphone hears them, as they are and in
// rooms that ring 0.4 to 1 s: listening stops while each plays and starts
// again listen::ResumeMargin after its end, until the next begins.
std::vector<Answer> heardOfTheGame(const std::string& file, double marginSeconds) {
    corpus::Pieces pieces;
    const auto& games = manifest().games;
    const corpus::Sound heard = sound(file);
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].file != file) continue;
        const bool last = i + 1 == games.size() || games[i + 1].file != file;
        const long to = last ? static_cast<long>(heard.samples.size()) : games[i + 1].startSample;
        pieces.emplace_back(games[i].endSample + std::lround(marginSeconds * games[i].rate), to);
    }
    return corpus::hear(heard, pieces);
}

TEST(CorpusGame, NothingIsHeardOfTheGamesOwnSoundsOrTheirRingAfterTheMargin) {
    std::vector<std::string> files;
    for (const auto& game : manifest().games)
        if (files.empty() || files.back() != game.file) files.push_back(game.file);
    EXPECT_EQ(files.size(), 10u);  // raw and four rooms, at two rates
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(heardOfTheGame(file, listen::ResumeMargin).empty());
        // Listening again before a sound's end hears it: the margin is what keeps it out.
        EXPECT_GE(heardOfTheGame(file, -0.5).size(), 6u);
    }
}

}  // namespace
