#pragma once
// What the game takes from a microphone as answers: the notes held in it
// (NoteListener), but none decided while one of the game's own sounds plays
// or rings out in the room, which the microphone hears as well. The
// listener hears on all the while, so a note held across such a sound stays
// the one note it was: a child who sings on over the key that answered
// gives no second answer, and a note decided within the sound is none.
// Times are seconds on one clock, the platform's own.
#include <optional>
#include <span>

#include "listen/NoteListener.h"

namespace listen {

class AnswerListener {
public:
    explicit AnswerListener(double sampleRate, const ListenerSettings& settings = {}) : listener_(sampleRate, settings) {}

    // One of the game's sounds reaches the microphone from `at` for `seconds`.
    void soundPlays(double at, double seconds);
    // The next block, its last sample heard at `at`; the answer decided in it, if any.
    std::optional<Heard> feed(std::span<const float> mono, double at);
    float level() const { return listener_.level(); }

private:
    NoteListener listener_;
    double quietFrom_ = 0;  // when the last of the game's sounds has rung out
};

}  // namespace listen
