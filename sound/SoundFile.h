#pragma once
// Reads a WAV file into samples in the devices' format, or nothing when the
// file is missing, is no regular file (a FIFO must never block the reader),
// is larger than any sound of the game could be, or is no whole WAV.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sound {

constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

std::optional<std::vector<std::uint8_t>> readSoundFile(const std::string& path);

}  // namespace sound
