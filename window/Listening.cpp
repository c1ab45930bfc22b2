#include "window/Listening.h"

#include <array>

#include "window/AccessibleNames.h"

namespace listening {
namespace {

// By pitch class: the white key, or, for a black key, its index as a negative number.
constexpr std::array<int, 12> Keys{1, -1, 2, -2, 3, 4, -3, 5, -4, 6, -5, 7};
constexpr std::array<std::string_view, 7> WhiteNotes{"do", "re", "mi", "fa", "sol", "la", "si"};
constexpr std::int16_t HighDo = 8;

int keyOf(int pitchClass) { return Keys[static_cast<std::size_t>((pitchClass % 12 + 12) % 12)]; }

}  // namespace

focus::Control keyFor(int pitchClass, std::int16_t noteToFind) {
    const int key = keyOf(pitchClass);
    if (key < 0) return {"Command3", -key};
    if (key == 1 && noteToFind == HighDo) return {"Command2", HighDo};
    return {"Command2", key};
}

std::string heardNotice(int pitchClass) {
    const int key = keyOf(pitchClass);
    if (key > 0) return "ho sentito " + std::string(WhiteNotes[static_cast<std::size_t>(key - 1)]);
    return "ho sentito il " + std::string(accessible::find("Command3", -key)->name[0]);
}

}  // namespace listening
