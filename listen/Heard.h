#pragma once
// A note heard held: what the game takes as the key of that note pressed.
#include <cstdint>

namespace listen {

struct Heard {
    int pitchClass;         // 0 = do, 1 = do diesis ... 11 = si, in any octave
    int midiNote;           // the MIDI note nearest the held pitch (60 = do4, the middle C)
    double cents;           // how far the held pitch is from midiNote, -50 to +50
    std::int64_t atSample;  // the sample whose arrival decided it, counted from the first sample fed
};

}  // namespace listen
