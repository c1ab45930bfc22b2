#include "FineTransposition.h"

#include <cmath>
#include <numbers>

namespace suoni {

std::vector<float> transposed(const std::vector<float>& sound, double cents) {
    constexpr int Taps = 32;  // on each side; Blackman window
    const double ratio = std::exp2(cents / 1200);
    const auto size = static_cast<long>(sound.size());
    std::vector<float> out(sound.size());
    for (long n = 0; n < size; ++n) {
        const double position = static_cast<double>(n) * ratio;
        const auto centre = static_cast<long>(std::floor(position));
        double sum = 0;
        for (long i = centre - Taps + 1; i <= centre + Taps; ++i) {
            if (i < 0 || i >= size) continue;
            const double t = position - static_cast<double>(i);
            const double sinc = t == 0 ? 1 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
            const double window = 0.42 + 0.5 * std::cos(std::numbers::pi * t / Taps) + 0.08 * std::cos(2 * std::numbers::pi * t / Taps);
            sum += sound[static_cast<std::size_t>(i)] * sinc * window;
        }
        out[static_cast<std::size_t>(n)] = static_cast<float>(sum);
    }
    return out;
}

}  // namespace suoni
