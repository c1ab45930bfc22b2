#pragma once
// The decision that a note is held: the frames of a stretch long enough all
// voiced and steady around one pitch. A note that begins out of calm (few
// sounds began in the two seconds before it) and lies near a note of the
// scale is decided after a short stretch; amid speech, whose vowels are
// often as steady as a short note but begin several a second, or near the
// middle between two notes, it must hold longer. One held note is one
// answer: after a decision nothing more is decided until that note has gone
// (long enough for a note to end) or another note is held in its place. The
// note is judged by its pitch class: an octave's jump within it changes
// nothing. Measured on the corpus (bench/listen-figures.sh).
#include <cstdint>
#include <optional>
#include <vector>

#include "listen/Heard.h"
#include "listen/Pitch.h"

namespace listen {

struct HoldRules {
    // A note out of calm, steady and near a note of the scale, is decided soon:
    double holdSeconds = 0.05;      // how long it must stay steady
    double steadyCents = 25;        // how far each frame of the hold may be from their median
    double calmSeconds = 2.0;       // how far back the sounds begun before it are counted
    int calmOnsets = 2;             // how many may have begun there (speech begins several a second)
    double boundaryCents = 35;      // how far from its nearest note it may be
    // Any other note must hold longer:
    double longHoldSeconds = 0.3;
    double longSteadyCents = 35;

    double endSeconds = 0.1;        // how long a note must be gone to have ended
    double minimumClarity = 0.7;    // a frame less periodic than this is no note
    double gateDbfs = -50;          // a frame quieter than this is no note
};

class NoteHold {
public:
    NoteHold(double hopSeconds, const HoldRules& rules = {});

    // The next frame; a note when it completes a held note.
    std::optional<Heard> push(const Pitch& frame);
    // Drops what was half heard and the note held, if any. How many sounds
    // began before is kept: listening paused while the game played its own
    // sound, and talk around it has not stopped for that.
    void reset();

private:
    bool voiced(const Pitch& frame) const;
    // The pitch of the frame `back` frames before the newest (0: the newest), in MIDI notes; 0 when unvoiced.
    double frameBack(std::size_t back) const { return recent[(next + recent.size() - 1 - back) % recent.size()]; }
    // The median of the last `count` frames' pitches, when all are voiced and
    // within `steady` semitones of it; else 0.
    double steadyMedian(std::size_t count, double steady);
    // How many voiced stretches began among the frames from `newest` back to `oldest` frames ago.
    std::size_t onsetsBetween(std::size_t newest, std::size_t oldest) const;

    HoldRules rules;
    double gateRms;
    std::size_t holdFrames, longHoldFrames, calmFrames, endFrames;
    std::vector<double> recent;  // the pitches of the last frames, a ring; 0 for an unvoiced frame
    std::vector<double> sorted;  // scratch for a median
    std::size_t next = 0, seen = 0;
    std::size_t sinceReset = 0;  // frames pushed since the last reset, up to the ring's size
    bool holding = false;        // a note was decided and has not gone
    double heldPitch = 0;        // its pitch, in MIDI notes
    int heldClass = 0;
    std::size_t goneRun = 0;
};

}  // namespace listen
