#pragma once
// The eight quiz notes, upward from the lower do, and the sound file texts
// that are appended to the program folder.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintavo {

struct NoteRow {
    std::string_view soundFile;  // appended to the program folder
    std::string_view name;
    std::int16_t answerKey;      // Command2 index
    std::int16_t noteHead;       // Shape1 index
};

inline constexpr std::int16_t NoteCount = 8;
inline constexpr std::int16_t KeyCount = 11;

inline constexpr std::array<NoteRow, NoteCount> NoteTable{{
    {"/suoni/1.wav", "do", 1, 1},
    {"/suoni/2.wav", "re", 2, 2},
    {"/suoni/3.wav", "mi", 3, 3},
    {"/suoni/4.wav", "fa", 4, 4},
    {"/suoni/5.wav", "sol", 5, 5},
    {"/suoni/6.wav", "la", 6, 6},
    {"/suoni/7.wav", "si", 7, 7},
    {"/suoni/8.wav", "do", 8, 8},
}};

// Note 1..8 to its row.
const NoteRow& noteRow(std::int16_t note);

// Any key index (also 0 or 9..11) to "/suoni/<index>.wav".
std::string keySoundFile(std::int16_t key);

inline constexpr std::string_view SuccessSoundFile = "/suoni/(note).wav";

}  // namespace quintavo
