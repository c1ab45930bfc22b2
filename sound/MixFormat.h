#pragma once
// A device's own format, for a sound system that mixes in one format and
// takes no other (Windows' shared mode, where it converts nothing itself):
// the player's samples (16-bit mono at Rate) converted to it, each channel
// the same, the rate changed by linear interpolation, which is plenty for
// the game's piano between 44.1 and 48 kHz; and a microphone's frames in
// it taken back as mono floating-point samples, for listening by ear.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/SoundOutput.h"

namespace sound {

struct MixFormat {
    enum class Sample { Int16, Float32 };
    int rate = Rate;
    int channels = 1;
    Sample sample = Sample::Int16;

    std::size_t frameBytes() const {
        return static_cast<std::size_t>(channels) * (sample == Sample::Int16 ? 2u : 4u);
    }
    bool operator==(const MixFormat&) const = default;
};

// The samples in that format, as many frames as the sound lasts at its rate.
std::vector<std::uint8_t> toMixFormat(std::span<const std::uint8_t> samples, const MixFormat& format);

// Appends the frames of `bytes` in that format to `mono`, each the mean of
// its channels, from -1 to 1 at the format's own rate; a frame cut short at
// the end is left out.
void appendMono(std::span<const std::uint8_t> bytes, const MixFormat& format, std::vector<float>& mono);

}  // namespace sound
