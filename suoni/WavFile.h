// A 16-bit mono PCM WAV file, as the game's sound player reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suoni {

// Samples in -1..1, rounded to 16 bits. False when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int rate);

// What the file will hold: each sample as writeWav rounds it, back in -1..1.
std::vector<float> roundedTo16Bits(const std::vector<float>& samples);

}  // namespace suoni
