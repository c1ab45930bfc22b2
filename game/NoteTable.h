#pragma once
// The eight quiz notes, upward from the lower do, and the sound file texts
// that are appended to the program folder.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "suoni/SoundNames.h"  // written by the build from suoni/SoundNames.txt

namespace quintavo {

struct NoteRow {
    std::string_view name;
    std::int16_t answerKey;      // Command2 index
    std::int16_t noteHead;       // Shape1 index
};

inline constexpr std::int16_t NoteCount = 8;
inline constexpr std::int16_t KeyCount = 11;
static_assert(SoundNames.size() == KeyCount + 1, "a sound for each key, then the jingle");

inline constexpr std::array<NoteRow, NoteCount> NoteTable{{
    {"do", 1, 1},
    {"re", 2, 2},
    {"mi", 3, 3},
    {"fa", 4, 4},
    {"sol", 5, 5},
    {"la", 6, 6},
    {"si", 7, 7},
    {"do", 8, 8},
}};

// Note 1..8 to its row.
const NoteRow& noteRow(std::int16_t note);

// A key's sound, "/suoni/<its name>"; a note's is its answer key's. An
// index of no key (0 before the first note) names "/suoni/<index>.wav", a
// file the folder does not hold: silence.
std::string keySoundFile(std::int16_t key);

// The jingle of a right answer.
std::string successSoundFile();

}  // namespace quintavo
