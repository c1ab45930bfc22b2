#pragma once
// Answering by ear: which key a held note presses, what a screen reader is
// told of it, and the words of a microphone's failure.
#include <cstdint>
#include <string>
#include <string_view>

#include "window/Focus.h"

namespace listening {

// The key that a note heard presses, by its pitch class (0 do, 1 do diesis,
// ... 11 si) in any octave, as children sing and recorders sound in octaves
// of their own: one of the white keys of the eight notes, or a black key,
// which answers nothing. "do" is do alto (key 8) while do alto is the note
// to find, else do basso; the keys above do alto are never chosen by ear.
focus::Control keyFor(int pitchClass, std::int16_t noteToFind);

// What a screen reader says of it: "ho sentito re", "ho sentito il tasto
// nero tra do e re".
std::string heardNotice(int pitchClass);

// Told when the microphone cannot be opened or stops, before the reason.
inline constexpr std::string_view FailureMessage = "Non sento il microfono: ";

}  // namespace listening
