#include "PartialFrequency.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace suoni {

namespace {

std::complex<double> hannDft(const std::vector<float>& sound, std::size_t from, std::size_t count, double cycles) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * cycles);
    std::complex<double> turn = 1, sum = 0;
    for (std::size_t n = 0; n < count; ++n, turn *= step) {
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (static_cast<double>(n) + 0.5) / static_cast<double>(count));
        sum += window * static_cast<double>(sound[from + n]) * turn;
    }
    return sum;
}

}  // namespace

double partialFrequency(const std::vector<float>& sound, int rate, double guessHz, std::size_t from, std::size_t length) {
    length = std::min(length, sound.size() > from ? sound.size() - from : 0);
    double cycles = guessHz / rate;  // per sample
    // First short frames a short hop apart, whose window sees the partial even
    // a quarter of a semitone from the guess and whose phase cannot wrap; then
    // long frames far apart, each step starting from the last answer.
    struct Step {
        std::size_t frame, hop;
    };
    for (const Step step : {Step{length / 4, length / 32}, Step{length / 2, length / 4}, Step{length / 2, length / 2}}) {
        if (step.hop == 0) break;
        const std::complex<double> early = hannDft(sound, from, step.frame, cycles);
        const std::complex<double> late = hannDft(sound, from + step.hop, step.frame, cycles);
        const double expected = 2 * std::numbers::pi * cycles * static_cast<double>(step.hop);
        const double turned = expected + std::remainder(std::arg(late * std::conj(early)) - expected, 2 * std::numbers::pi);
        cycles = turned / (2 * std::numbers::pi * static_cast<double>(step.hop));
    }
    return cycles * rate;
}

}  // namespace suoni
