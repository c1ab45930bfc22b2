#pragma once
// Listens to a microphone's stream for a note held: a recorder, a flute, a
// voice (a grown-up's or a child's), a piano, from about 80 Hz to 2.5 kHz.
// Feed it blocks of mono samples of any size, as they come; it answers with
// the note when one is held (NoteHold), and shows how loud the stream is.
// No allocation after construction, no system call: it may run on an audio
// thread.
#include <cstdint>
#include <optional>
#include <span>

#include "listen/Heard.h"
#include "listen/NoteHold.h"
#include "listen/PitchTracker.h"

namespace listen {

// How long after one of the game's own sounds has ended, as the microphone
// hears it, listening may start again: its ring is then no note. Measured
// (bench/listen-figures.sh) on the twelve sounds played loud into simulated
// rooms: none was heard from 0.1 s before their end on in classrooms that
// ring 0.4 to 0.6 s (to -60 dB), nor from 50 ms after it in a hall that
// rings 1 s; the margin keeps 0.2 s more. The delay of the sound on its way
// to the speakers and back from the microphone comes on top: the shell
// knows it.
inline constexpr double ResumeMargin = 0.25;

// Every setting has the value measured best for the game (bench/listen-figures.sh).
struct ListenerSettings {
    TrackerSettings tracker;
    HoldRules hold;
};

class NoteListener {
public:
    // Rates from 8 to 384 kHz; throws std::invalid_argument for any other.
    explicit NoteListener(double sampleRate, const ListenerSettings& settings = {});

    // The next block of the stream. The note decided within it, if any: the
    // first, when a block longer than a note holds two (the game stops
    // listening at an answer anyway). Its atSample lies within this block.
    std::optional<Heard> feed(std::span<const float> mono);

    // How loud the last block was, for a meter: its RMS from -60 dBFS (0) to 0 dBFS (1).
    float level() const { return meter; }

    // Forgets what was half heard and the note held, as after a pause in
    // listening: a note still sounding is decided anew once held again. The
    // count of samples fed goes on.
    void reset();

    std::int64_t samplesFed() const { return fed; }

private:
    PitchTracker tracker;
    NoteHold hold;
    float meter = 0;
    std::int64_t fed = 0;
};

// The meter's reading of a block's RMS (1 at full scale).
float meterLevel(double rms);

}  // namespace listen
