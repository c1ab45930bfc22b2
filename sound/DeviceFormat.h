#pragma once
// A WASAPI device's mix format, as Windows describes it (WAVEFORMATEX, or
// WAVE_FORMAT_EXTENSIBLE around it), read as a MixFormat: shared by the
// output, which writes in it, and the microphone, which reads from it.
#include <windows.h>
#include <mmreg.h>

#include <optional>

#include "sound/MixFormat.h"

namespace sound {

// The format, when it is one that MixFormat describes (16-bit integers or
// 32-bit floats, any rate and channels); none for any other.
std::optional<MixFormat> mixFormatOf(const WAVEFORMATEX& format);

}  // namespace sound
