#pragma once
// The samples of a WAV file, in the devices' format (16-bit mono at Rate),
// or nothing when it is no whole WAV of linear PCM or floating-point
// samples. Read by the game itself, so that the sound player needs no
// library of its own on a desktop whose sound server speaks PulseAudio.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sound {

std::optional<std::vector<std::uint8_t>> wavSamples(std::span<const std::uint8_t> file);

}  // namespace sound
