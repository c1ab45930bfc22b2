#include "listen/NoteHold.h"

#include <algorithm>
#include <cmath>

namespace listen {

namespace {

// A frame within this of the held note, in any octave, goes on with it.
constexpr double SameNoteSemitones = 1.0;
// A steady pitch this far from the held note, in any octave, is another note.
constexpr double OtherNoteSemitones = 0.6;
// A voiced stretch begins after at least this many unvoiced frames: a
// note's frame or two that are less periodic than the rest start none.
constexpr std::size_t GapFrames = 3;

double midiOf(double frequency) { return 69 + 12 * std::log2(frequency / 440); }

// The distance between two pitches in semitones, the octaves folded away: 0 to 6.
double foldedDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 12.0);
    return std::min(d, 12 - d);
}

int classOf(int midi) { return ((midi % 12) + 12) % 12; }

std::size_t framesIn(double seconds, double hopSeconds) {
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds / hopSeconds)));
}

}  // namespace

NoteHold::NoteHold(double hopSeconds, const HoldRules& given)
    : rules(given),
      gateRms(std::pow(10.0, given.gateDbfs / 20)),
      holdFrames(framesIn(given.holdSeconds, hopSeconds)),
      longHoldFrames(std::max(holdFrames, framesIn(given.longHoldSeconds, hopSeconds))),
      calmFrames(framesIn(given.calmSeconds, hopSeconds)),
      endFrames(framesIn(given.endSeconds, hopSeconds)),
      recent(std::max(longHoldFrames, calmFrames) + 2, 0.0),
      sorted(longHoldFrames) {}

bool NoteHold::voiced(const Pitch& frame) const {
    return frame.frequency > 0 && frame.clarity >= rules.minimumClarity && frame.rms >= gateRms;
}

double NoteHold::steadyMedian(std::size_t count, double steady) {
    if (sinceReset < count) return 0;
    for (std::size_t b = 0; b < count; ++b) {
        sorted[b] = frameBack(b);
        if (sorted[b] == 0) return 0;
    }
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>((count - 1) / 2);
    std::nth_element(sorted.begin(), middle, sorted.begin() + static_cast<std::ptrdiff_t>(count));
    const double median = *middle;
    for (std::size_t b = 0; b < count; ++b)
        if (foldedDistance(frameBack(b), median) > steady) return 0;
    return median;
}

std::optional<Heard> NoteHold::push(const Pitch& frame) {
    const bool isVoiced = voiced(frame);
    const double midi = isVoiced ? midiOf(frame.frequency) : 0;
    recent[next] = midi;
    next = (next + 1) % recent.size();
    seen = std::min(seen + 1, recent.size());
    sinceReset = std::min(sinceReset + 1, recent.size());
    if (holding) {
        goneRun = isVoiced && foldedDistance(midi, heldPitch) <= SameNoteSemitones ? 0 : goneRun + 1;
        if (goneRun >= endFrames) holding = false;
    }
    if (!isVoiced) return std::nullopt;

    double median = steadyMedian(holdFrames, rules.steadyCents / 100);
    if (median != 0) {
        // Out of calm: few sounds began in the time before this one's beginning.
        std::size_t begun = 0;
        while (begun < seen && frameBack(begun) != 0) ++begun;
        const std::size_t before = onsetsBetween(begun, std::min(seen, calmFrames));
        const bool calm = before <= static_cast<std::size_t>(std::max(0, rules.calmOnsets));
        const double cents = 100 * std::abs(median - std::round(median));
        if (!calm || cents > rules.boundaryCents) median = 0;
    }
    if (median == 0) median = steadyMedian(longHoldFrames, rules.longSteadyCents / 100);
    if (median == 0) return std::nullopt;

    const int note = static_cast<int>(std::lround(median));
    const int pitchClass = classOf(note);
    if (holding && (pitchClass == heldClass || foldedDistance(median, heldPitch) < OtherNoteSemitones))
        return std::nullopt;
    holding = true;
    heldPitch = median;
    heldClass = pitchClass;
    goneRun = 0;
    return Heard{pitchClass, note, 100 * (median - note), frame.atSample};
}

std::size_t NoteHold::onsetsBetween(std::size_t newest, std::size_t oldest) const {
    std::size_t onsets = 0, gap = 0;
    for (std::size_t b = oldest; b-- > newest;) {
        if (frameBack(b) == 0) {
            ++gap;
            continue;
        }
        if (gap >= GapFrames) ++onsets;
        gap = 0;
    }
    return onsets;
}

void NoteHold::reset() {
    // The pause stands in the ring as a gap: a sound heard after it began after it.
    for (std::size_t g = 0; g < GapFrames; ++g) {
        recent[next] = 0;
        next = (next + 1) % recent.size();
        seen = std::min(seen + 1, recent.size());
    }
    sinceReset = 0;
    holding = false;
    goneRun = 0;
}

}  // namespace listen
