#include "NoteTable.h"

#include "RuntimeText.h"

namespace quintavo {

const NoteRow& noteRow(std::int16_t note) { return NoteTable.at(static_cast<std::size_t>(note - 1)); }

std::string keySoundFile(std::int16_t key) { return "/suoni/" + intToText(key) + ".wav"; }

}  // namespace quintavo
