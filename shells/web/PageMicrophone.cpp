// The microphone's stream as the page hands it over (microphone.js, through
// bridge.js), heard here by the listener (listen/AnswerListener), on the
// page's own thread as each block arrives: the page writes a block where
// web_microphone_samples says and hands it to web_microphone_block, which
// gives the note decided in it, if any. Nothing here enters the game: the
// page hands a note heard to the window through web_heard, as it does a
// click, when the game is free. The game's own sounds are told here as
// they start (sound.js), so that none is taken for an answer. Times are
// seconds on the page's AudioContext clock, for the sounds and the blocks.
#include <emscripten/emscripten.h>

#include <optional>
#include <span>
#include <vector>

#include "listen/AnswerListener.h"

namespace {

// Between a sound started and the microphone's samples of it stamped by
// the page lie the output's delays, which the page adds (sound.js), and
// the capture's, which no browser tells: together well under this, as on
// the desktops (shells/desktop/DesktopListening.cpp).
constexpr double CaptureDelay = 0.15;
// The rates the listener takes (listen::NoteListener); the page has no
// exceptions to catch its refusal of another.
constexpr double LowestRate = 8000, HighestRate = 384000;

struct Stream {
    std::optional<listen::AnswerListener> listener;
    std::vector<float> samples;  // the next block, as the page writes it
    // The game's sound that rings out last, for a listener made while it plays.
    double soundAt = 0, soundSeconds = 0;
};

Stream& stream() {
    static Stream kept;
    return kept;
}

}  // namespace

extern "C" {

// A capture starts at this rate: a listener of its own, which has heard
// nothing yet. False if no listener takes that rate.
EMSCRIPTEN_KEEPALIVE bool web_microphone_started(double sampleRate) {
    Stream& s = stream();
    s.listener.reset();
    if (!(sampleRate >= LowestRate && sampleRate <= HighestRate)) return false;
    s.listener.emplace(sampleRate);
    if (s.soundSeconds > 0) s.listener->soundPlays(s.soundAt, s.soundSeconds);
    return true;
}

// Where the page writes the next block, of `count` samples, mono, -1 to 1.
EMSCRIPTEN_KEEPALIVE float* web_microphone_samples(int count) {
    std::vector<float>& samples = stream().samples;
    samples.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return samples.data();
}

// The block written, whose last sample was heard at `at`: the pitch class
// of the note it decided (0 do ... 11 si), or -1.
EMSCRIPTEN_KEEPALIVE int web_microphone_block(int count, double at) {
    Stream& s = stream();
    if (!s.listener || count < 0 || static_cast<std::size_t>(count) > s.samples.size()) return -1;
    const std::optional<listen::Heard> heard =
        s.listener->feed(std::span<const float>(s.samples.data(), static_cast<std::size_t>(count)), at);
    return heard ? heard->pitchClass : -1;
}

// How loud the last block was, from 0 to 1, for the meter.
EMSCRIPTEN_KEEPALIVE double web_microphone_level() {
    const Stream& s = stream();
    return s.listener ? static_cast<double>(s.listener->level()) : 0.0;
}

// One of the game's sounds is on its way to the speakers from `at`, for
// `seconds` with the output's delays.
EMSCRIPTEN_KEEPALIVE void web_sound_started(double at, double seconds) {
    Stream& s = stream();
    const double total = seconds + CaptureDelay;
    if (at + total > s.soundAt + s.soundSeconds) {
        s.soundAt = at;
        s.soundSeconds = total;
    }
    if (s.listener) s.listener->soundPlays(at, total);
}
}
