#pragma once
// Lowers the sample rate by a whole factor: a windowed-sinc low-pass below
// the new rate's Nyquist frequency, computed only at the samples kept. The
// pitch is searched at the lower rate, where the same stretch of time has a
// quarter of the samples and so a sixteenth of the work.
#include <cstddef>
#include <vector>

#include "listen/History.h"

namespace listen {

class Decimator {
public:
    explicit Decimator(int factor);

    // Takes one sample; true when it completed an output sample, put in `out`.
    bool push(float sample, float& out);
    void reset();

    int factor() const { return by; }
    // How many input samples the output lags behind the input (the filter's group delay).
    double delay() const { return static_cast<double>(taps.size() - 1) / 2; }

private:
    int by;
    std::vector<float> taps;
    History history;
    int phase = 0;
};

}  // namespace listen
