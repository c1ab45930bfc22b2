#include "listen/Decimator.h"

#include <cmath>
#include <numbers>

namespace listen {

namespace {

// Taps per unit of the factor: at 44.1 kHz by 4, 64 taps pass up to 4 kHz and
// stop from about 6 kHz, above the highest fundamental searched (2.5 kHz).
constexpr int TapsPerFactor = 16;
// The pass band's edge as a fraction of the new rate.
constexpr double Cutoff = 0.36;

std::vector<float> lowPass(int factor) {
    if (factor == 1) return {1.0f};
    const int count = TapsPerFactor * factor;
    std::vector<float> taps(static_cast<std::size_t>(count));
    const double fc = Cutoff / factor;  // in cycles per input sample
    const double middle = (count - 1) / 2.0;
    double sum = 0;
    for (int n = 0; n < count; ++n) {
        const double t = n - middle;
        const double sinc = t == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * t) / (std::numbers::pi * t);
        const double window = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * n / (count - 1)) +
                              0.08 * std::cos(4 * std::numbers::pi * n / (count - 1));
        taps[static_cast<std::size_t>(n)] = static_cast<float>(sinc * window);
        sum += sinc * window;
    }
    for (float& tap : taps) tap = static_cast<float>(tap / sum);
    return taps;
}

}  // namespace

Decimator::Decimator(int factor) : by(factor), taps(lowPass(factor)), history(taps.size()) {}

bool Decimator::push(float sample, float& out) {
    history.push(sample);
    if (++phase < by) return false;
    phase = 0;
    const std::span<const float> recent = history.recent(taps.size());
    float sum = 0;
    for (std::size_t n = 0; n < taps.size(); ++n) sum += taps[n] * recent[n];
    out = sum;
    return true;
}

void Decimator::reset() {
    history.clear();
    phase = 0;
}

}  // namespace listen
