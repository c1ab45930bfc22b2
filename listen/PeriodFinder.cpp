#include "listen/PeriodFinder.h"

#include <algorithm>
#include <cmath>

namespace listen {

namespace {

// YIN takes the first dip of its normalised difference below this (its paper's 0.1 to 0.15).
constexpr double YinDip = 0.15;
// McLeod's method takes the first peak of its normalised difference within
// this fraction of the highest (its paper's 0.8 to 1).
constexpr double MpmShare = 0.9;

// Where the parabola through three equally spaced points has its vertex, from the middle one.
double vertexOffset(double before, double at, double after) {
    const double curve = before - 2 * at + after;
    if (curve == 0) return 0;
    return std::clamp(0.5 * (before - after) / curve, -0.5, 0.5);
}

// The sum of x[j] * y[j] over n samples, in four running sums.
double dot(const float* x, const float* y, std::size_t n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        s0 += static_cast<double>(x[j]) * y[j];
        s1 += static_cast<double>(x[j + 1]) * y[j + 1];
        s2 += static_cast<double>(x[j + 2]) * y[j + 2];
        s3 += static_cast<double>(x[j + 3]) * y[j + 3];
    }
    for (; j < n; ++j) s0 += static_cast<double>(x[j]) * y[j];
    return (s0 + s1) + (s2 + s3);
}

// The sum of (x[j] - y[j])^2 over n samples.
double squaredDifference(const float* x, const float* y, std::size_t n) {
    double s0 = 0, s1 = 0;
    std::size_t j = 0;
    for (; j + 2 <= n; j += 2) {
        const double a = static_cast<double>(x[j]) - y[j], b = static_cast<double>(x[j + 1]) - y[j + 1];
        s0 += a * a;
        s1 += b * b;
    }
    for (; j < n; ++j) {
        const double a = static_cast<double>(x[j]) - y[j];
        s0 += a * a;
    }
    return s0 + s1;
}

}  // namespace

PeriodFinder::PeriodFinder(double rate, int factor, double windowSeconds, PeriodRange range, Method how)
    : lowRate(rate),
      by(factor),
      window(static_cast<std::size_t>(std::lround(windowSeconds * rate))),
      shortest(static_cast<std::size_t>(std::max(2.0, std::floor(rate / range.highestHz)))),
      longest(static_cast<std::size_t>(std::ceil(rate / range.lowestHz))),
      method(how),
      correlation(longest + 2),
      difference(longest + 2),
      normalised(longest + 2) {}

Pitch PeriodFinder::find(std::span<const float> low, std::span<const float> full) {
    const std::size_t size = low.size();
    const float* newest = low.data() + (size - window);  // the window's first sample
    const std::size_t lags = longest + 2;
    const double energy = dot(newest, newest, window);
    double shifted = energy;  // the energy of the window moved back by the lag
    for (std::size_t lag = 0; lag < lags; ++lag) {
        if (lag > 0) {
            const double in = newest[-static_cast<std::ptrdiff_t>(lag)];
            const double out = newest[window - lag];
            shifted += in * in - out * out;
        }
        correlation[lag] = dot(newest, newest - lag, window);
        difference[lag] = std::max(0.0, energy + shifted - 2 * correlation[lag]);
        const double both = energy + shifted;
        normalised[lag] = both > 0 ? 2 * correlation[lag] / both : 0;
    }

    Pitch pitch;
    pitch.rms = std::sqrt(energy / static_cast<double>(window));
    if (energy <= 0) return pitch;

    std::size_t best = 0;
    double clarity = 0, lag = 0;
    if (method == Method::Yin) {
        // The cumulative mean normalised difference, in place of the plain one's copy.
        double sum = 0;
        normalised[0] = 1;
        for (std::size_t t = 1; t < lags; ++t) {
            sum += difference[t];
            normalised[t] = sum > 0 ? difference[t] * static_cast<double>(t) / sum : 1;
        }
        for (std::size_t t = shortest; t <= longest; ++t)
            if (normalised[t] < YinDip) {
                while (t + 1 <= longest && normalised[t + 1] < normalised[t]) ++t;
                best = t;
                break;
            }
        if (best == 0)
            best = static_cast<std::size_t>(
                std::min_element(normalised.begin() + static_cast<std::ptrdiff_t>(shortest),
                                 normalised.begin() + static_cast<std::ptrdiff_t>(longest + 1)) -
                normalised.begin());
        if (normalised[best - 1] < normalised[best] || normalised[best + 1] < normalised[best]) return pitch;
        const double offset = vertexOffset(normalised[best - 1], normalised[best], normalised[best + 1]);
        lag = static_cast<double>(best) + offset;
        clarity = std::clamp(1 - normalised[best], 0.0, 1.0);
    } else {
        // The peaks of the positive lobes after the first dip below zero: the
        // first within reach of the highest.
        std::size_t t = 1;
        while (t < lags && normalised[t] > 0) ++t;
        double highest = 0;
        for (std::size_t u = t; u + 1 < lags; ++u)
            if (u >= shortest && normalised[u] > 0 && normalised[u] >= normalised[u - 1] &&
                normalised[u] > normalised[u + 1])
                highest = std::max(highest, normalised[u]);
        if (highest <= 0) return pitch;
        for (std::size_t u = t; u + 1 < lags; ++u)
            if (u >= shortest && normalised[u] >= MpmShare * highest && normalised[u] >= normalised[u - 1] &&
                normalised[u] > normalised[u + 1]) {
                best = u;
                break;
            }
        if (best == 0 || best > longest) return pitch;
        const double offset = vertexOffset(normalised[best - 1], normalised[best], normalised[best + 1]);
        lag = static_cast<double>(best) + offset;
        clarity = std::clamp(normalised[best], 0.0, 1.0);
    }
    pitch.frequency = lowRate * by / refined(full, lag);
    pitch.clarity = clarity;
    return pitch;
}

// The period in full-rate samples: the least squared difference among the
// lags within one lowered sample of `lag`, between two of them by a parabola.
double PeriodFinder::refined(std::span<const float> full, double lag) const {
    const double guess = lag * by;
    if (by == 1) return guess;
    const std::size_t span = window * static_cast<std::size_t>(by);
    const float* first = full.data() + (full.size() - span);
    const auto from = static_cast<std::size_t>(std::max(1.0, std::floor(guess) - by));
    const auto to = static_cast<std::size_t>(std::ceil(guess) + by);
    double values[64];
    const std::size_t count = std::min<std::size_t>(to - from + 1, std::size(values));
    for (std::size_t i = 0; i < count; ++i) values[i] = squaredDifference(first, first - (from + i), span);
    const auto least = static_cast<std::size_t>(std::min_element(values, values + count) - values);
    if (least == 0 || least + 1 == count) return guess;
    return static_cast<double>(from + least) + vertexOffset(values[least - 1], values[least], values[least + 1]);
}

}  // namespace listen
