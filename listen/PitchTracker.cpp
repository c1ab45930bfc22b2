#include "listen/PitchTracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace listen {

namespace {

// The search runs at about 11 to 12 kHz: by 4 at 44.1 and 48 kHz, whose
// Nyquist frequency keeps the highest fundamental's first harmonics.
constexpr double LowestLoweredRate = 10000;
// The offset a microphone may add is taken away by a one-pole high-pass this low,
// which leaves a mains hum's 50 Hz as it is: its period is then seen for what it is.
constexpr double BlockerHz = 20;

int factorFor(double rate) { return std::max(1, static_cast<int>(std::floor(rate / LowestLoweredRate))); }

}  // namespace

PitchTracker::PitchTracker(double sampleRate, const TrackerSettings& settings)
    : rate(sampleRate),
      decimator(factorFor(sampleRate)),
      finder(sampleRate / factorFor(sampleRate), factorFor(sampleRate), settings.windowSeconds, settings.range,
             settings.method),
      low(finder.lowSpan()),
      full(finder.fullSpan()),
      hop(std::max(1, static_cast<int>(std::lround(settings.hopSeconds * sampleRate / factorFor(sampleRate))))),
      blockerPole(1 - 2 * std::numbers::pi * BlockerHz / sampleRate) {}

bool PitchTracker::push(float sample) {
    ++count;
    blockerOut = sample - blockerIn + blockerPole * blockerOut;
    blockerIn = sample;
    const auto clean = static_cast<float>(blockerOut);
    full.push(clean);
    float lowered;
    if (!decimator.push(clean, lowered)) return false;
    low.push(lowered);
    if (++sinceFrame < hop) return false;
    sinceFrame = 0;
    pitch = finder.find(low.recent(low.capacity()), full.recent(full.capacity()));
    pitch.atSample = count - 1;
    return true;
}

void PitchTracker::reset() {
    decimator.reset();
    low.clear();
    full.clear();
    sinceFrame = 0;
    blockerIn = blockerOut = 0;
    pitch = Pitch{};
}

}  // namespace listen
