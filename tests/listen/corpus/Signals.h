#pragma once
// The signals the corpus is made of besides the SoundFont's notes: noises
// that are the same on every run, reading a sound at a changing speed (for
// vibrato and for another sample rate), and a simulated room.
#include <cstdint>
#include <functional>
#include <vector>

namespace corpus {

double rmsOf(const std::vector<float>& sound, std::size_t from = 0, std::size_t to = SIZE_MAX);
void scale(std::vector<float>& sound, double gain);
void addInto(std::vector<float>& into, const std::vector<float>& sound, std::size_t at, double gain = 1);

std::vector<float> whiteNoise(std::size_t count, double rms, std::uint32_t seed);
std::vector<float> pinkNoise(std::size_t count, double rms, std::uint32_t seed);
// A mains hum at `hz` with its first eight harmonics, each weaker than the last.
std::vector<float> mainsHum(std::size_t count, int rate, double hz, double rms);
// Clicks about once a second: short bursts of noise, of every strength up to -6 dBFS.
std::vector<float> clicks(std::size_t count, int rate, std::uint32_t seed);

// The sound read at input position position(n) for each output sample n,
// through a windowed-sinc interpolator.
std::vector<float> warped(const std::vector<float>& sound, std::size_t length,
                          const std::function<double(std::size_t)>& position);
std::vector<float> resampled(const std::vector<float>& sound, int fromRate, int toRate);
// A vibrato of +-depthCents at hz, from the first sample.
std::vector<float> withVibrato(const std::vector<float>& sound, int rate, double depthCents, double hz);

// A room's impulse response: the direct sound, then a tail of noise dying
// away by 60 dB in rt60 seconds, as loud in all as the direct sound.
std::vector<float> roomImpulse(int rate, double rt60, std::uint32_t seed);
// The full convolution, through the FFT.
std::vector<float> convolved(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace corpus
