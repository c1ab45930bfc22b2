#pragma once
// Reads a WAV file of 16-bit PCM or 32-bit float samples, mono or the
// channels' mean, for the listener's corpus and its tests.
#include <optional>
#include <string>
#include <vector>

namespace corpus {

struct Sound {
    int rate = 0;
    std::vector<float> samples;  // 1 at full scale
};

// Nothing when the file is missing or no such WAV.
std::optional<Sound> readWav(const std::string& path);

}  // namespace corpus
