#pragma once
// The list of what the listener's corpus holds, corpus.tsv beside its WAV
// files: each note with where it starts and what it is, each stretch that
// must give no note, and each of the game's own sounds, with where it plays.
#include <optional>
#include <string>
#include <vector>

namespace corpus {

// One note of a take (a WAV file of notes one after the other).
struct NoteEntry {
    std::string file;
    int rate = 0;
    std::string instrument;  // piano, recorder, recorder-high, flute, voice, choir
    std::string variant;     // clean, detuned, vibrato, noisy
    int midi = 0;            // the key played
    double cents = 0;        // how far from it the note is played (the detuned take)
    double measuredCents = 0;  // its pitch as measured, from the key (the SoundFont's own tuning included)
    long onSample = 0;       // the key goes down
    long audibleSample = 0;  // the note first reaches a tenth (-20 dB) of its peak
    long offSample = 0;      // the key is let go
    long untilSample = 0;    // the next note's key goes down, or the take ends
};

// A stretch that must give no note.
struct QuietEntry {
    std::string file;
    int rate = 0;
    std::string kind;        // silence, mic-noise, pink, hum, clicks, room, speech
    long fromSample = 0, toSample = 0;
};

// One of the game's own sounds, played into a room or not.
struct GameEntry {
    std::string file;
    int rate = 0;
    std::string room;        // raw, or rt0.4 (the reverberation time, in seconds) ...
    std::string sound;       // its file name in suoni/
    long startSample = 0, endSample = 0;  // where it plays (the room's ring comes after)
};

struct Manifest {
    std::vector<NoteEntry> notes;
    std::vector<QuietEntry> quiets;
    std::vector<GameEntry> games;
};

std::string manifestText(const Manifest& manifest);
// Nothing when the file is missing or a line is malformed.
std::optional<Manifest> readManifest(const std::string& path);

}  // namespace corpus
