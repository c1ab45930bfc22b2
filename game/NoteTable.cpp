#include "NoteTable.h"

#include "RuntimeText.h"

namespace quintavo {

const NoteRow& noteRow(std::int16_t note) { return NoteTable.at(static_cast<std::size_t>(note - 1)); }

std::string keySoundFile(std::int16_t key) {
    if (key >= 1 && key <= KeyCount) return "/suoni/" + std::string(SoundNames[static_cast<std::size_t>(key - 1)]);
    return "/suoni/" + intToText(key) + ".wav";
}

std::string successSoundFile() { return "/suoni/" + std::string(SoundNames.back()); }

}  // namespace quintavo
