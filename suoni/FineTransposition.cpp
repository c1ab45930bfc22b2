/*
 * Resamples a sound at a constant speed ratio, each output sample being a weighted sum of up to 64
 * input samples around the point it is read from. The weights come from a table built on the first
 * call and shared by later ones. Input beyond either end counts as silence.
 */
#include "FineTransposition.h"

#include <array>
#include <cmath>
#include <numbers>

namespace suoni {

namespace {

constexpr int Taps = 32;       // on each side of the point read
constexpr int Phases = 1024;   // steps between two samples, linearly interpolated

// The Blackman-windowed sinc at every phase: kernel[p][j] weighs the sample
// j - Taps + 1 places from the one before the point read, p / Phases past it.
using Kernel = std::array<std::array<float, 2 * Taps>, Phases + 1>;

const Kernel& kernel() {
    static const Kernel table = [] {
        Kernel k{};
        // Runs to Phases inclusive because transposed also reads row p + 1, and its p can be 1023.
        for (int p = 0; p <= Phases; ++p)
            for (int j = 0; j < 2 * Taps; ++j) {
                // The distance from sample j to the point read: at p = 512, j = 31 gives 0.5 and j
                // = 32 gives -0.5.
                const double t = static_cast<double>(p) / Phases + Taps - 1 - j;
                const double sinc = t == 0 ? 1 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
                const double window = 0.42 + 0.5 * std::cos(std::numbers::pi * t / Taps) +
                                      0.08 * std::cos(2 * std::numbers::pi * t / Taps);
                k[static_cast<std::size_t>(p)][static_cast<std::size_t>(j)] = static_cast<float>(sinc * window);
            }
        return k;
    }();
    return table;
}

}  // namespace

std::vector<float> transposed(const std::vector<float>& sound, double cents) {
    const Kernel& k = kernel();
    const double ratio = std::exp2(cents / 1200);
    const auto size = static_cast<long>(sound.size());
    std::vector<float> out(sound.size());
    for (long n = 0; n < size; ++n) {
        // Computed from n rather than accumulated, so rounding errors do not add up. At 1 cent, n
        // = 30000 reads at about 30017.33: before is 30017 and p is 341.
        const double position = static_cast<double>(n) * ratio;
        const auto before = static_cast<long>(std::floor(position));
        const double phase = (position - static_cast<double>(before)) * Phases;
        const auto p = static_cast<std::size_t>(phase);
        const double mix = phase - static_cast<double>(p);
        double sum = 0;
        for (int j = 0; j < 2 * Taps; ++j) {
            const long i = before - Taps + 1 + j;
            if (i < 0 || i >= size) continue;
            const auto jj = static_cast<std::size_t>(j);
            const double weight = k[p][jj] + mix * (k[p + 1][jj] - k[p][jj]);
            sum += sound[static_cast<std::size_t>(i)] * weight;
        }
        out[static_cast<std::size_t>(n)] = static_cast<float>(sum);
    }
    return out;
}

}  // namespace suoni
