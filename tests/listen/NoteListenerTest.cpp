// The listener's behaviours on tones the test makes itself: what is heard,
// once, in any octave and at any block size; what reset() drops; the meter;
// what it makes of broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

#include "listen/NoteListener.h"
#include "tests/listen/Tones.h"

namespace {

using listen::Heard;
using listen::NoteListener;

using listen::test::joined;
using listen::test::Rate;
using listen::test::silence;
using listen::test::tone;

struct Fed {
    Heard heard;
    std::int64_t blockStart, blockEnd;  // the samples of the block whose feed returned it
};

// Every answer of a stream fed in blocks of `block` samples.
std::vector<Fed> feedAll(NoteListener& listener, const std::vector<float>& samples, std::size_t block = 441) {
    std::vector<Fed> answers;
    for (std::size_t at = 0; at < samples.size(); at += block) {
        const std::size_t n = std::min(block, samples.size() - at);
        const std::int64_t start = listener.samplesFed();
        if (std::optional<Heard> heard = listener.feed(std::span<const float>(samples).subspan(at, n)))
            answers.push_back({*heard, start, start + static_cast<std::int64_t>(n)});
    }
    return answers;
}

std::vector<Fed> heardIn(const std::vector<float>& samples, double rate = Rate, std::size_t block = 441) {
    NoteListener listener(rate);
    return feedAll(listener, samples, block);
}

TEST(NoteListenerTest, ANoteIsJudgedByItsPitchClassInAnyOctave) {
    struct Case {
        double midi;
        int pitchClass;
    };
    // From a grown-up's low voice to a soprano recorder's top: sol2, do3, mi4, la4, do6, re7.
    for (const Case c : {Case{43, 7}, Case{48, 0}, Case{64, 4}, Case{69, 9}, Case{84, 0}, Case{98, 2}}) {
        SCOPED_TRACE(c.midi);
        const auto answers = heardIn(joined({silence(0.2), tone(c.midi, 0.6)}));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].heard.pitchClass, c.pitchClass);
        EXPECT_EQ(answers[0].heard.midiNote, static_cast<int>(c.midi));
        EXPECT_NEAR(answers[0].heard.cents, 0, 3);
    }
}

TEST(NoteListenerTest, TellsHowFarOutOfTuneTheNoteIs) {
    for (const double cents : {-30.0, -12.0, 20.0, 30.0}) {
        SCOPED_TRACE(cents);
        const auto answers = heardIn(joined({silence(0.2), tone(67 + cents / 100, 0.6)}));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].heard.midiNote, 67);
        EXPECT_NEAR(answers[0].heard.cents, cents, 3);
    }
}

TEST(NoteListenerTest, HearsNothingBelowTheLowestVoice) {
    // A mains hum's 50 and 60 Hz, with their harmonics.
    for (const double midi : {31.35, 34.5}) {
        SCOPED_TRACE(midi);
        EXPECT_TRUE(heardIn(tone(midi, 1.0)).empty());
    }
}

TEST(NoteListenerTest, DecidesSoonAfterTheNoteBeginsAndWithinTheBlockThatDecidedIt) {
    const auto answers = heardIn(joined({silence(0.5), tone(72, 1.0)}), Rate, 441);
    ASSERT_EQ(answers.size(), 1u);
    const Fed& fed = answers[0];
    EXPECT_GE(fed.heard.atSample, fed.blockStart);
    EXPECT_LT(fed.heard.atSample, fed.blockEnd);
    const double delay = static_cast<double>(fed.heard.atSample) / Rate - 0.5;
    EXPECT_GT(delay, 0.05);  // the hold
    EXPECT_LT(delay, 0.1);
}

TEST(NoteListenerTest, AnyBlockSizeHearsTheSameNoteAtTheSameSample) {
    const auto samples = joined({silence(0.3), tone(62, 0.7), silence(0.4), tone(65.2, 0.7)});
    const auto reference = heardIn(samples, Rate, 441);
    ASSERT_EQ(reference.size(), 2u);
    // One sample at a time; a block that divides no frame; a capture's 1024; more than a hold's worth.
    for (const std::size_t block : {std::size_t{1}, std::size_t{97}, std::size_t{1024}, std::size_t{8192}}) {
        SCOPED_TRACE(block);
        const auto answers = heardIn(samples, Rate, block);
        ASSERT_EQ(answers.size(), reference.size());
        for (std::size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].heard.atSample, reference[i].heard.atSample);
            EXPECT_EQ(answers[i].heard.midiNote, reference[i].heard.midiNote);
            EXPECT_DOUBLE_EQ(answers[i].heard.cents, reference[i].heard.cents);
            EXPECT_GE(answers[i].heard.atSample, answers[i].blockStart);
            EXPECT_LT(answers[i].heard.atSample, answers[i].blockEnd);
        }
    }
}

TEST(NoteListenerTest, HearsTheSameAt48kHz) {
    const auto answers = heardIn(joined({silence(0.3, 48000), tone(71, 0.7, 48000)}), 48000, 480);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].heard.pitchClass, 11);
    EXPECT_NEAR(answers[0].heard.cents, 0, 3);
    EXPECT_LT(static_cast<double>(answers[0].heard.atSample) / 48000 - 0.3, 0.1);
}

TEST(NoteListenerTest, AHeldNoteIsOneAnswerUntilItEnds) {
    // Three seconds of one note: one answer.
    EXPECT_EQ(heardIn(joined({silence(0.2), tone(69, 3.0)})).size(), 1u);
    // The same note again after it ended: a second answer.
    const auto again = heardIn(joined({silence(0.2), tone(69, 0.5), silence(0.3), tone(69, 0.5)}));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].heard.pitchClass, 9);
    // A break too short for a note to end (a recorder's tonguing): the same answer goes on.
    EXPECT_EQ(heardIn(joined({silence(0.2), tone(69, 0.5), silence(0.04), tone(69, 0.5)})).size(), 1u);
    // An octave's jump within the note is the same pitch class: no second answer.
    EXPECT_EQ(heardIn(joined({silence(0.2), tone(69, 0.5), tone(81, 0.5)})).size(), 1u);
}

TEST(NoteListenerTest, AnotherNoteHeldInItsPlaceIsAnotherAnswer) {
    const auto answers = heardIn(joined({silence(0.2), tone(62, 0.6), tone(64, 0.6)}));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].heard.pitchClass, 2);
    EXPECT_EQ(answers[1].heard.pitchClass, 4);
}

TEST(NoteListenerTest, ResetDropsWhatWasHalfHeard) {
    // 40 ms of a note, then listening stops and starts again on 40 ms more:
    // neither half is held long enough.
    NoteListener listener(Rate);
    const auto note = joined({silence(0.2), tone(60, 0.04)});
    EXPECT_TRUE(feedAll(listener, note).empty());
    listener.reset();
    EXPECT_TRUE(feedAll(listener, tone(60, 0.04)).empty());
    // Without the reset the same 80 ms are a note.
    EXPECT_EQ(heardIn(joined({silence(0.2), tone(60, 0.08), silence(0.1)})).size(), 1u);
}

TEST(NoteListenerTest, ANoteStillSoundingAfterResetIsHeardAnew) {
    NoteListener listener(Rate);
    ASSERT_EQ(feedAll(listener, joined({silence(0.2), tone(65, 0.5)})).size(), 1u);
    listener.reset();
    const auto again = feedAll(listener, tone(65, 0.5));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].heard.pitchClass, 5);
    // The count of samples goes on across the reset.
    EXPECT_GT(again[0].heard.atSample, static_cast<std::int64_t>(0.7 * Rate));
}

TEST(NoteListenerTest, TheMeterReadsTheBlocksLevelFromMinus60To0dBFS) {
    NoteListener listener(Rate);
    EXPECT_EQ(listener.level(), 0.0f);
    const std::vector<float> note = tone(69, 0.1, Rate, -30);
    listener.feed(std::span<const float>(note).subspan(2205, 441));  // 10 ms from the middle: -30 dBFS
    EXPECT_NEAR(listener.level(), 0.5, 0.02);
    listener.feed(silence(0.01));
    EXPECT_EQ(listener.level(), 0.0f);
    const std::vector<float> full(441, 1.0f);
    listener.feed(full);
    EXPECT_EQ(listener.level(), 1.0f);
    listener.feed({});  // an empty block leaves the meter as it was
    EXPECT_EQ(listener.level(), 1.0f);
    EXPECT_EQ(listen::meterLevel(std::pow(10.0, -70.0 / 20)), 0.0f);
}

TEST(NoteListenerTest, BrokenSamplesAreHeardAsSilenceAndNothingBreaks) {
    std::vector<float> broken = joined({silence(0.2), tone(64, 0.5)});
    for (std::size_t n = 0; n < broken.size(); n += 7) broken[n] = NAN;
    for (std::size_t n = 3; n < broken.size(); n += 11) broken[n] = INFINITY;
    NoteListener listener(Rate);
    feedAll(listener, broken);
    EXPECT_GE(listener.level(), 0.0f);
    EXPECT_LE(listener.level(), 1.0f);
    // Samples far beyond full scale are clipped, not let loose.
    std::vector<float> loud = tone(64, 0.5);
    for (float& s : loud) s *= 1e30f;
    const auto answers = feedAll(listener, loud);
    EXPECT_GT(listener.level(), 0.99f);
    for (const Fed& fed : answers) EXPECT_EQ(fed.heard.pitchClass, 4);
}

TEST(NoteListenerTest, RefusesRatesItCannotListenAt) {
    for (const double rate : {0.0, -44100.0, 7999.0, 400000.0, static_cast<double>(NAN)}) {
        SCOPED_TRACE(rate);
        EXPECT_THROW(NoteListener{rate}, std::invalid_argument);
    }
    for (const double rate : {8000.0, 16000.0, 22050.0, 96000.0, 192000.0}) {
        SCOPED_TRACE(rate);
        const auto answers = heardIn(joined({silence(0.2, rate), tone(67, 0.5, rate)}), rate,
                                     static_cast<std::size_t>(rate / 100));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].heard.pitchClass, 7);
    }
}

}  // namespace
