#pragma once
// How a sound was heard in a recording of the sound server's sink: where it
// begins, where it falls silent before its time (the stream ran dry and the
// server played silence, or the sound was cut short), and whether its end
// came where it belongs (later, when silence was let in; earlier, when
// samples were left out). Shared by the onset benchmark and the Windows
// program's test at the sink, which read the recording of a null sink's
// monitor (16-bit mono at 44.1 kHz) and the game's own sounds.
//
// A note is nearly periodic, so a short piece of it looks alike a period
// later; the onset and the end are therefore placed by long stretches of
// the sound, and the silences by its loudness, which a period does not
// change.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace heard {

constexpr int Rate = 44100;
constexpr int Audible = 300;        // about -40 dBFS: where a sound begins and ends
constexpr std::size_t Piece = 441;  // 10 ms: how a sound's start is first looked for
constexpr std::size_t Block = 110;  // 2.5 ms: how finely its loudness is followed
// A block of the recording at under this share of the sound's own loudness
// there is silence let in (the recording path changes no level).
constexpr double Dip = 0.3;
// How far the end may stand from its place: a few samples of the servers'
// own resampling, far less than the shortest gap of a stream that ran dry.
constexpr double EndSlackMs = 1.5;

struct Sound {
    std::vector<std::int16_t> samples;
    std::size_t first = 0, last = 0;  // first and last audible sample
};

inline Sound soundOf(std::vector<std::int16_t> samples) {
    Sound s;
    s.samples = std::move(samples);
    bool any = false;
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        if (std::abs(s.samples[i]) > Audible) {
            if (!any) s.first = i;
            any = true;
            s.last = i;
        }
    return s;
}

struct Silence {
    double at = 0, ms = 0;  // where, in seconds into the sound, and for how long
};

struct Hearing {
    std::optional<std::size_t> onset;  // where its first audible sample stands in the recording
    // Where the first of it was heard: the onset, or later when its start is missing.
    std::optional<std::size_t> firstHeard() const {
        if (!onset) return std::nullopt;
        if (!silences.empty() && silences.front().at == 0) return *onset + std::size_t(silences.front().ms * Rate / 1000);
        return onset;
    }
    std::vector<Silence> silences;     // where it fell silent before its end
    double length = 0;                 // seconds from its first audible sample to its last
    double heard = 0;                  // seconds of it heard, up to where it fell silent for good
    std::optional<double> endShiftMs;  // where its end came against its place; none: never
    bool cutShort() const { return onset && heard + 0.02 < length; }
    bool whole() const {
        return onset && silences.empty() && !cutShort() && endShiftMs && std::abs(*endShiftMs) <= EndSlackMs;
    }
    std::string describe() const;
};

// The normalised correlation of `n` samples of the sound from `piece` with
// the recording at `at`.
inline double likeness(std::span<const std::int16_t> recording, std::size_t at, const std::int16_t* piece,
                       std::size_t n) {
    if (at + n > recording.size()) return 0;
    double rp = 0, rr = 0, pp = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = recording[at + i], p = piece[i];
        rp += r * p;
        rr += r * r;
        pp += p * p;
    }
    return rr > 0 && pp > 0 ? rp / std::sqrt(rr * pp) : 0;
}

// The place in [from, to) where `n` samples of the sound from `piece` fit best.
inline std::size_t bestPlace(std::span<const std::int16_t> recording, const std::int16_t* piece, std::size_t n,
                             std::size_t from, std::size_t to) {
    std::size_t best = from;
    double top = -1;
    for (std::size_t at = from; at < to; ++at)
        if (const double l = likeness(recording, at, piece, n); l > top) top = l, best = at;
    return best;
}

// Where the sound's first audible sample stands in [from, to) of the
// recording: found by its body, from 20 ms to 220 ms in, as the first place
// that holds a piece of it and then the best place within 30 ms of that for
// the whole stretch, which a period of the note does not fit. Its start is not looked
// for: that is what may be missing.
constexpr std::size_t BodyFrom = Rate / 50, BodyLength = Rate / 5;

inline std::optional<std::size_t> onsetOf(std::span<const std::int16_t> recording, const Sound& sound,
                                          std::size_t from, std::size_t to) {
    if (sound.last < sound.first + BodyFrom + BodyLength) return std::nullopt;
    const std::int16_t* body = sound.samples.data() + sound.first + BodyFrom;
    from += BodyFrom;
    to = std::min(to + BodyFrom, recording.size() >= BodyLength ? recording.size() - BodyLength : 0);
    for (std::size_t at = from; at < to; ++at)
        if (likeness(recording, at, body, Piece) > 0.9)
            return bestPlace(recording, body, BodyLength, at - std::min(at, 3 * Piece), at + 3 * Piece) - BodyFrom;
    return std::nullopt;
}

inline double loudness(const std::int16_t* samples, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(n));
}

// The sound as heard from its onset on.
inline Hearing follow(std::span<const std::int16_t> recording, const Sound& sound, std::size_t onset) {
    Hearing h;
    h.onset = onset;
    h.length = double(sound.last - sound.first) / Rate;
    // Its loudness, block by block: a silence runs from the first block that
    // dips to the next that does not. Where the sound itself is too quiet to
    // tell, at its very start and near its end, nothing is asked of it.
    std::size_t quietFrom = SIZE_MAX;  // where the silence began, while it lasts
    for (std::size_t p = sound.first; p + Block <= sound.last; p += Block) {
        const std::size_t at = onset + (p - sound.first);
        if (at + Block > recording.size()) break;
        const double own = loudness(sound.samples.data() + p, Block);
        if (own < 2 * Audible) continue;
        const bool silent = loudness(recording.data() + at, Block) < Dip * own;
        if (silent && quietFrom == SIZE_MAX) quietFrom = p;
        if (!silent && quietFrom != SIZE_MAX) {
            h.silences.push_back({double(quietFrom - sound.first) / Rate, double(p - quietFrom) * 1000 / Rate});
            quietFrom = SIZE_MAX;
        }
    }
    h.heard = double((quietFrom != SIZE_MAX ? quietFrom : sound.last) - sound.first) / Rate;
    // Its last 100 ms before the end, looked for within 50 ms of their place.
    const std::size_t n = 10 * Piece, end = sound.last + 1 - n, slack = Rate / 20;
    const std::size_t place = onset + (end - sound.first);
    if (place + slack + n <= recording.size()) {
        const std::size_t found = bestPlace(recording, sound.samples.data() + end, n, place - slack, place + slack);
        if (likeness(recording, found, sound.samples.data() + end, n) > 0.9)
            h.endShiftMs = (double(found) - double(place)) * 1000 / Rate;
    }
    return h;
}

// The sound as heard, looked for from `from` to `to`.
inline Hearing hear(std::span<const std::int16_t> recording, const Sound& sound, std::size_t from, std::size_t to) {
    const auto onset = onsetOf(recording, sound, from, to);
    if (!onset) return {};
    return follow(recording, sound, *onset);
}

inline std::string Hearing::describe() const {
    if (!onset) return "never heard";
    if (whole()) return "heard whole";
    std::string out;
    char line[96];
    const auto add = [&](const char* text) {
        if (!out.empty()) out += ", ";
        out += text;
    };
    for (const Silence& s : silences) {
        if (s.at == 0)
            std::snprintf(line, sizeof line, "its first %.1f ms missing", s.ms);
        else
            std::snprintf(line, sizeof line, "silent for %.1f ms at %.2f s", s.ms, s.at);
        add(line);
    }
    if (cutShort()) {
        std::snprintf(line, sizeof line, "cut short: heard for %.2f of %.2f s", heard, length);
        add(line);
    } else if (!endShiftMs) {
        add("its end not found");
    } else if (std::abs(*endShiftMs) > EndSlackMs) {
        std::snprintf(line, sizeof line, "ending %.1f ms %s", std::abs(*endShiftMs), *endShiftMs > 0 ? "late" : "early");
        add(line);
    }
    return out;
}

}  // namespace heard
