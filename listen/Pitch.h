#pragma once
// What one frame of the stream says of its pitch.
#include <cstdint>

namespace listen {

struct Pitch {
    double frequency = 0;  // Hz; 0 when no period was found in the range searched
    double clarity = 0;    // 0..1: how closely the frame repeats itself at that period
    double rms = 0;        // of the frame, 1 at full scale
    std::int64_t atSample = 0;  // the newest sample of the frame, counted from the first sample fed
};

// The methods of finding a period: YIN's cumulative mean normalised difference
// (de Cheveigné and Kawahara, 2002) or McLeod's normalised square difference
// (McLeod and Wyvill, 2005). Both are computed from the same sums.
enum class Method { Yin, Mpm };

}  // namespace listen
