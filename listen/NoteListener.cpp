/*
 * Cleans each sample, runs it through the tracker and hands every finished frame to the hold,
 * which decides notes; the same loop gathers the block's loudness.
 */
#include "listen/NoteListener.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace listen {

namespace {

double checkedRate(double rate) {
    // Negated so that NaN, which fails both comparisons, throws too.
    if (!(rate >= 8000 && rate <= 384000)) throw std::invalid_argument("sample rate out of 8 to 384 kHz");
    return rate;
}

}  // namespace

float meterLevel(double rms) {
    constexpr double Floor = -60;
    if (!(rms > 0)) return 0;
    // An RMS of 0.1 is -20 dB: (-20 + 60) / 60, about 0.67.
    return static_cast<float>(std::clamp((20 * std::log10(rms) - Floor) / -Floor, 0.0, 1.0));
}

// The tracker is declared before the hold, which needs its hop, rounded to whole samples.
NoteListener::NoteListener(double sampleRate, const ListenerSettings& settings)
    : tracker(checkedRate(sampleRate), settings.tracker), hold(tracker.hopSeconds(), settings.hold) {}

std::optional<Heard> NoteListener::feed(std::span<const float> mono) {
    std::optional<Heard> heard;
    double sum = 0;
    for (float sample : mono) {
        // A sample that is no number (a broken driver) is heard as silence.
        const float s = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
        sum += static_cast<double>(s) * s;
        if (!tracker.push(s)) continue;
        std::optional<Heard> now = hold.push(tracker.latest());
        // The hold still gets the frames after a first note, so its state follows the stream.
        if (now && !heard) heard = now;
    }
    fed += static_cast<std::int64_t>(mono.size());
    if (!mono.empty()) meter = meterLevel(std::sqrt(sum / static_cast<double>(mono.size())));
    return heard;
}

void NoteListener::reset() {
    tracker.reset();
    hold.reset();
}

}  // namespace listen
