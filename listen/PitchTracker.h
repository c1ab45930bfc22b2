#pragma once
// The pitch of a stream of samples, one frame every hop: the stream's
// offset is taken away, its rate lowered for the search and kept whole for
// the refinement. Everything is sized at construction; pushing a sample
// never allocates.
#include <cstdint>

#include "listen/Decimator.h"
#include "listen/History.h"
#include "listen/PeriodFinder.h"
#include "listen/Pitch.h"

namespace listen {

struct TrackerSettings {
    Method method = Method::Mpm;
    double windowSeconds = 0.015;  // each frame's integration window
    double hopSeconds = 0.005;     // from one frame to the next
    PeriodRange range;
};

class PitchTracker {
public:
    PitchTracker(double sampleRate, const TrackerSettings& settings = {});

    // Takes one sample; true when it completed a frame, whose pitch is then `latest()`.
    bool push(float sample);
    const Pitch& latest() const { return pitch; }

    // Forgets every sample heard, as if none had come; the count of samples goes on.
    void reset();

    double hopSeconds() const { return static_cast<double>(hop * decimator.factor()) / rate; }
    // How many samples pass between a frame and the next.
    int hopSamples() const { return hop * decimator.factor(); }

private:
    double rate;
    Decimator decimator;
    PeriodFinder finder;
    History low, full;
    int hop;                // in lowered samples
    int sinceFrame = 0;     // lowered samples since the last frame
    double blockerIn = 0, blockerOut = 0, blockerPole;
    std::int64_t count = 0; // samples pushed since construction
    Pitch pitch;
};

}  // namespace listen
