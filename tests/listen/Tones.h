#pragma once
// Sounds the listener's tests make themselves: tones like a wind
// instrument's, silences, and streams joined of them.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace listen::test {

inline constexpr double Rate = 44100;

inline double hzOf(double midi) { return 440 * std::exp2((midi - 69) / 12); }

// A tone like a wind instrument's: six harmonics, each weaker, at -20 dBFS
// RMS, with 5 ms fades at each end so that neither end clicks.
inline std::vector<float> tone(double midi, double seconds, double rate = Rate, double dbfs = -20) {
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::vector<float> out(count);
    const double hz = hzOf(midi);
    double sumSquares = 0;
    for (int k = 1; k <= 6; ++k) sumSquares += 0.5 / (k * k);
    const double gain = std::pow(10.0, dbfs / 20) / std::sqrt(sumSquares);
    const double fade = 0.005 * rate;
    for (std::size_t n = 0; n < count; ++n) {
        double s = 0;
        for (int k = 1; k <= 6 && k * hz < rate / 2; ++k)
            s += std::sin(2 * std::numbers::pi * k * hz * static_cast<double>(n) / rate) / k;
        const double edge = std::min({1.0, static_cast<double>(n) / fade, static_cast<double>(count - 1 - n) / fade});
        out[n] = static_cast<float>(gain * s * edge);
    }
    return out;
}

inline std::vector<float> silence(double seconds, double rate = Rate) {
    return std::vector<float>(static_cast<std::size_t>(seconds * rate));
}

inline std::vector<float> joined(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace listen::test
