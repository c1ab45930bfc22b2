/*
 * Makes noises, hum, clicks and a room's response from fixed seeds and formulas, and reshapes
 * sounds by gain, mixing, resampling, vibrato and convolution. Resampling and vibrato are both a
 * choice of reading positions handed to the one interpolator, warped. Convolution goes through a
 * private FFT that works in place. Noise depends on the order of the generator's draws, so adding
 * or moving a draw changes every sample after it.
 */
#include "Signals.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace corpus {

namespace {

constexpr double Pi = std::numbers::pi;

// Gaussian samples from the standard Mersenne twister by Box and Muller:
// the same on every standard library.
class Gaussian {
public:
    explicit Gaussian(std::uint32_t seed) : engine(seed) {}
    double operator()() {
        // The added 1 keeps u above zero, where the logarithm would be infinite; u also stays
        // below 1, so the root is of a positive number.
        const double u = (static_cast<double>(engine()) + 1) / 4294967297.0;
        const double v = static_cast<double>(engine()) / 4294967296.0;
        // Each call spends two draws and gives one sample; uniform spends one.
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * Pi * v);
    }
    double uniform() { return static_cast<double>(engine()) / 4294967296.0; }

private:
    std::mt19937 engine;
};

// A silent sound has no level to scale from and is left as it is.
void toRms(std::vector<float>& sound, double rms) {
    const double now = rmsOf(sound);
    if (now > 0) scale(sound, rms / now);
}

// The length must be a power of two, since every pass joins halves of equal size.
void fft(std::vector<std::complex<double>>& a, bool inverse) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting as i does but carrying from the top
    // bit down. For n = 8, i = 1 gives j = 4 and they are swapped; at i = 4, j is 1, and the test
    // i < j keeps them from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = 2 * Pi / static_cast<double>(length) * (inverse ? 1 : -1);
        const std::complex<double> step = std::polar(1.0, angle);
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
    // Dividing by n here makes a forward and an inverse transform give back the input.
    if (inverse)
        for (auto& x : a) x /= static_cast<double>(n);
}

}  // namespace

// The end is cut to the sound's length, so the default means up to the last sample. An empty range
// gives 0, which a caller must not divide by.
double rmsOf(const std::vector<float>& sound, std::size_t from, std::size_t to) {
    to = std::min(to, sound.size());
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t n = from; n < to; ++n) sum += static_cast<double>(sound[n]) * sound[n];
    return std::sqrt(sum / static_cast<double>(to - from));
}

void scale(std::vector<float>& sound, double gain) {
    for (float& s : sound) s = static_cast<float>(s * gain);
}

void addInto(std::vector<float>& into, const std::vector<float>& sound, std::size_t at, double gain) {
    // What would run past the end of the target is dropped; the target never grows.
    for (std::size_t n = 0; n < sound.size() && at + n < into.size(); ++n)
        into[at + n] = static_cast<float>(into[at + n] + gain * sound[n]);
}

std::vector<float> whiteNoise(std::size_t count, double rms, std::uint32_t seed) {
    Gaussian gauss(seed);
    std::vector<float> out(count);
    for (float& s : out) s = static_cast<float>(rms * gauss());
    return out;
}

std::vector<float> pinkNoise(std::size_t count, double rms, std::uint32_t seed) {
    // Paul Kellet's filter of white noise, within half a decibel of -3 dB an octave.
    Gaussian gauss(seed);
    std::vector<float> out(count);
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (float& s : out) {
        const double white = gauss();
        b0 = 0.99886 * b0 + white * 0.0555179;
        b1 = 0.99332 * b1 + white * 0.0750759;
        b2 = 0.96900 * b2 + white * 0.1538520;
        b3 = 0.86650 * b3 + white * 0.3104856;
        b4 = 0.55000 * b4 + white * 0.5329522;
        b5 = -0.7616 * b5 - white * 0.0168980;
        s = static_cast<float>(b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362);
        // Set after the sum, so each sample takes this term from the white sample before it.
        b6 = white * 0.115926;
    }
    // The filter changes the level, so the wanted RMS is set by measuring the result.
    toRms(out, rms);
    return out;
}

std::vector<float> mainsHum(std::size_t count, int rate, double hz, double rms) {
    constexpr double Weight[8] = {1, 0.5, 0.35, 0.25, 0.2, 0.15, 0.12, 0.1};
    constexpr double Phase[8] = {0, 1.3, 2.1, 0.4, 5.0, 3.3, 1.8, 4.4};
    std::vector<float> out(count);
    for (std::size_t n = 0; n < count; ++n) {
        double s = 0;
        for (int k = 0; k < 8; ++k)
            s += Weight[k] * std::sin(2 * Pi * hz * (k + 1) * static_cast<double>(n) / rate + Phase[k]);
        out[n] = static_cast<float>(s);
    }
    toRms(out, rms);
    return out;
}

std::vector<float> clicks(std::size_t count, int rate, std::uint32_t seed) {
    Gaussian gauss(seed);
    std::vector<float> out(count);
    const auto burst = static_cast<std::size_t>(0.003 * rate);
    // The first click comes at 0.3 s, the next ones 0.5 to 1.5 s after the one before.
    for (std::size_t at = static_cast<std::size_t>(0.3 * rate); at < count;
         at += static_cast<std::size_t>((0.5 + gauss.uniform()) * rate)) {
        // Between 0.025 and 0.5; the decay below brings a burst down to about e^-5, under 1%, at
        // its end.
        const double peak = 0.5 * (0.05 + 0.95 * gauss.uniform());
        for (std::size_t n = 0; n < burst && at + n < count; ++n)
            out[at + n] = static_cast<float>(peak * gauss() * std::exp(-5.0 * static_cast<double>(n) / static_cast<double>(burst)));
    }
    return out;
}

std::vector<float> warped(const std::vector<float>& sound, std::size_t length,
                          const std::function<double(std::size_t)>& position) {
    constexpr int Taps = 16;  // on each side
    std::vector<float> out(length);
    const auto size = static_cast<long>(sound.size());
    for (std::size_t n = 0; n < length; ++n) {
        const double x = position(n);
        const auto at = static_cast<long>(std::floor(x));
        const double sine = std::sin(Pi * (x - static_cast<double>(at)));  // sin(pi (x - i)) is +-this for every i
        double sum = 0;
        // Thirty-two input samples around x, from at - 15 to at + 16; those outside the sound
        // count as silence.
        for (long i = at - Taps + 1; i <= at + Taps; ++i) {
            if (i < 0 || i >= size) continue;
            const double t = x - static_cast<double>(i);
            const double sign = (at - i) % 2 == 0 ? 1 : -1;
            // At a whole position the quotient would be 0/0 for the sample itself, so its limit,
            // 1, is used. With x = 10 the other weights are then zero and sample 10 comes out
            // unchanged.
            const double sinc = std::abs(t) < 1e-12 ? 1 : sign * sine / (Pi * t);
            // A Blackman window: 1 at t = 0, falling to 0 at 16 samples away, so the cut-off sinc
            // ends without a jump.
            const double window = 0.42 + 0.5 * std::cos(Pi * t / Taps) + 0.08 * std::cos(2 * Pi * t / Taps);
            sum += sound[static_cast<std::size_t>(i)] * sinc * window;
        }
        out[n] = static_cast<float>(sum);
    }
    return out;
}

std::vector<float> resampled(const std::vector<float>& sound, int fromRate, int toRate) {
    if (fromRate == toRate) return sound;
    // Input samples per output sample: from 24000 to 48000 Hz it is 0.5, so 1000 samples become
    // 2000 and output 3 reads position 1.5.
    const double step = static_cast<double>(fromRate) / toRate;
    const auto length = static_cast<std::size_t>(static_cast<double>(sound.size()) / step);
    return warped(sound, length, [step](std::size_t n) { return static_cast<double>(n) * step; });
}

std::vector<float> withVibrato(const std::vector<float>& sound, int rate, double depthCents, double hz) {
    // The reading speed is 2^(depth sin(2 pi hz t) / 1200); its integral, the position, to first order.
    const double swing = std::log(2.0) * depthCents / 1200 * rate / (2 * Pi * hz);
    // The offset starts at 0 and is never negative for a positive depth. With 35 cents, 5.5 Hz and
    // 44100 Hz, swing is about 26 samples, so reading runs up to 52 samples ahead and may meet
    // silence at the very end.
    return warped(sound, sound.size(), [=](std::size_t n) {
        const double t = static_cast<double>(n) / rate;
        return static_cast<double>(n) + swing * (1 - std::cos(2 * Pi * hz * t));
    });
}

std::vector<float> roomImpulse(int rate, double rt60, std::uint32_t seed) {
    Gaussian gauss(seed);
    const auto length = static_cast<std::size_t>(1.2 * rt60 * rate);  // down by 72 dB at its end
    const auto start = static_cast<std::size_t>(0.003 * rate);         // the first reflections come after 3 ms
    std::vector<float> response(length);
    double energy = 0;
    for (std::size_t n = start; n < length; ++n) {
        const double t = static_cast<double>(n) / rate;
        // At t = rt60 the factor is 10^-3, which is -60 dB.
        const double s = gauss() * std::pow(10.0, -3 * t / rt60);
        response[n] = static_cast<float>(s);
        energy += s * s;
    }
    // Brings the tail's energy to 1, equal to that of the direct sound, which is set afterwards so
    // that this gain does not touch it.
    scale(response, 1 / std::sqrt(energy));
    response[0] = 1;
    return response;
}

std::vector<float> convolved(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.empty() || b.empty()) return {};
    const std::size_t length = a.size() + b.size() - 1;
    // The next power of two that holds the whole result: lengths 6 and 4 give 9, so n is 16. With
    // less padding the end would wrap round onto the start.
    std::size_t n = 1;
    while (n < length) n <<= 1;
    std::vector<std::complex<double>> x(n), y(n);
    std::copy(a.begin(), a.end(), x.begin());
    std::copy(b.begin(), b.end(), y.begin());
    fft(x, false);
    fft(y, false);
    for (std::size_t i = 0; i < n; ++i) x[i] *= y[i];
    fft(x, true);
    std::vector<float> out(length);
    // Both inputs are real, so the imaginary parts hold only rounding error.
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<float>(x[i].real());
    return out;
}

}  // namespace corpus
