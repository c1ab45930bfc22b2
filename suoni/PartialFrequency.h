// The frequency of one partial of a sound, from how far its phase turns
// between two Hann-windowed stretches: precise to a hundredth of a cent over
// a few tenths of a second, and blind to how loud the other partials are, so
// a piano's weak fundamental is measured as surely as a strong one.
#pragma once

#include <cstddef>
#include <vector>

namespace suoni {

// The partial within a quarter of a semitone of guessHz, over [from, from + length) samples.
double partialFrequency(const std::vector<float>& sound, int rate, double guessHz, std::size_t from, std::size_t length);

}  // namespace suoni
