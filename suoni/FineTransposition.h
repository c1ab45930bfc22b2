// Moves a sound's pitch by a fraction of a cent, which FluidSynth's key
// tuning cannot (it sounds whole cents only): the sound is read a little
// faster or slower through a windowed-sinc interpolator. The length stays the
// same; a shift of a cent changes the timing by less than a thousandth.
#pragma once

#include <vector>

namespace suoni {

std::vector<float> transposed(const std::vector<float>& sound, double cents);

}  // namespace suoni
