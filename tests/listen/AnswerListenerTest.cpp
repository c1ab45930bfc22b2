// What the game takes as answers: the notes held, but none decided while
// one of the game's own sounds plays or rings out, and a note held across
// such a sound is one answer still.
#include <gtest/gtest.h>

#include <vector>

#include "listen/AnswerListener.h"
#include "tests/listen/Tones.h"

namespace {

using listen::AnswerListener;
using listen::test::joined;
using listen::test::Rate;
using listen::test::silence;
using listen::test::tone;

constexpr std::size_t Block = 441;  // 10 ms

struct Answer {
    int pitchClass;
    double at;  // seconds into the stream
};

// A stream fed in 10 ms blocks, each timed by its last sample; a sound of
// the game's of `seconds` plays from `soundAt`.
std::vector<Answer> answersTo(const std::vector<float>& stream, double soundAt, double seconds) {
    AnswerListener listener(Rate);
    std::vector<Answer> answers;
    bool told = false;
    for (std::size_t from = 0; from < stream.size(); from += Block) {
        const std::size_t n = std::min(Block, stream.size() - from);
        const double at = static_cast<double>(from + n) / Rate;
        if (!told && at >= soundAt) {
            listener.soundPlays(soundAt, seconds);
            told = true;
        }
        if (const auto heard = listener.feed(std::span<const float>(stream).subspan(from, n), at))
            answers.push_back({heard->pitchClass, at});
    }
    return answers;
}

TEST(AnswerListenerTest, NoNoteIsAnAnswerWhileTheGamesSoundPlaysOrRingsOut) {
    const struct {
        const char* what;
        std::vector<float> stream;  // the game's sound plays from 0.5 s for 1.5 s
        std::vector<int> answers;
    } table[] = {
        // The game's own note, at the microphone: never an answer, nor its ring.
        {"the game's note", joined({silence(0.5), tone(64, 1.5), silence(1.0)}), {}},
        // A child sings over it and on after it: one held note, decided within the sound.
        {"a note begun during the sound and held after it", joined({silence(1.0), tone(67, 2.5)}), {}},
        // After the sound and its ring have died away, an answer.
        {"a note begun once the room is quiet", joined({silence(2.4), tone(67, 0.6)}), {7}},
        // An answer before the sound, held on through it (the key that answered): once.
        {"a note held from before the sound", joined({silence(0.1), tone(62, 3.0)}), {2}},
        {"two notes, one in the sound and one after", joined({silence(0.8), tone(62, 0.5), silence(1.2), tone(65, 0.6)}), {5}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        std::vector<int> heard;
        for (const Answer& a : answersTo(row.stream, 0.5, 1.5)) {
            heard.push_back(a.pitchClass);
            EXPECT_FALSE(a.at > 0.5 && a.at < 0.5 + 1.5 + listen::ResumeMargin) << "an answer at " << a.at << " s";
        }
        EXPECT_EQ(heard, row.answers);
    }
}

}  // namespace
