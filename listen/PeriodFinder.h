#pragma once
// The period of one frame: searched over the whole range of lags at the
// lowered rate, then refined at the full rate around the lag found, so that
// a high note, a few samples long at the lowered rate, is still told to the
// cent. Each frame's window ends at its newest sample: a note just begun
// fills the short lags of a high note's period first.
#include <cstddef>
#include <span>
#include <vector>

#include "listen/Pitch.h"

namespace listen {

struct PeriodRange {
    double lowestHz = 80;    // a grown-up's low voice
    double highestHz = 2500; // a soprano recorder's top, two octaves above its lowest do
};

class PeriodFinder {
public:
    // `rate` is the lowered rate, `factor` how many full-rate samples make one of it.
    PeriodFinder(double rate, int factor, double windowSeconds, PeriodRange range, Method method);

    // How many samples of each stream `find` reads.
    std::size_t lowSpan() const { return window + longest + 2; }
    std::size_t fullSpan() const { return static_cast<std::size_t>(by) * (window + longest + 2) + 2; }

    // The pitch of the frame whose newest samples end the two spans (frequency 0 when none).
    Pitch find(std::span<const float> low, std::span<const float> full);

private:
    double refined(std::span<const float> full, double lag) const;

    double lowRate;
    int by;
    std::size_t window;            // integration window, in lowered samples
    std::size_t shortest, longest; // the lags searched
    Method method;
    std::vector<double> correlation, difference, normalised;  // by lag
};

}  // namespace listen
