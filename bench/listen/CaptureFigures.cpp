// The delay of listening by ear through a desktop's own capture path: the
// microphone read as the game reads it (sound::PulseSoundCapture on Linux,
// sound::WasapiSoundCapture on Windows, blocks as the system hands them),
// the notes heard by the game's listener. Captures
// for SECONDS while the script plays notes into the microphone with quiet
// between them; then finds each note in what it captured (its onset: the
// first sample at a tenth of the note's peak) and prints, one line a note,
// the milliseconds from its onset to the sample that decided it, or
// "missed"; and last the answers heard outside any note, and the blocks'
// lengths in milliseconds (median and most), which the capture adds to the
// sound system's own delay at most.
//
//   listen_capture_figures SECONDS
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "listen/NoteListener.h"
#ifdef _WIN32
#include "sound/WasapiSoundCapture.h"
using Microphone = sound::WasapiSoundCapture;
#else
#include "sound/PulseSoundCapture.h"
using Microphone = sound::PulseSoundCapture;
#endif

namespace {

struct Note {
    std::size_t onset = 0, end = 0;
};

// The notes of a capture: stretches louder than the quiet between them,
// each with its onset at a tenth of its peak.
std::vector<Note> notesIn(const std::vector<float>& samples, double rate) {
    const auto window = static_cast<std::size_t>(rate * 0.01);
    std::vector<Note> notes;
    bool inNote = false;
    std::size_t from = 0, quiet = 0;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        float peak = 0;
        for (std::size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(samples[i]));
        const bool loud = peak > 0.003f;  // -50 dBFS
        if (loud && !inNote) {
            inNote = true;
            from = at;
        }
        quiet = loud ? 0 : quiet + 1;
        if (inNote && quiet >= 20) {  // 200 ms of quiet ends a note
            inNote = false;
            const std::size_t end = at;
            float top = 0;
            for (std::size_t i = from; i < end; ++i) top = std::max(top, std::abs(samples[i]));
            std::size_t onset = from;
            while (onset < end && std::abs(samples[onset]) < top / 10) ++onset;
            notes.push_back({onset, end});
        }
    }
    return notes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: listen_capture_figures SECONDS\n", stderr);
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    Microphone capture;
    if (const std::string why = capture.open(); !why.empty()) {
        std::fprintf(stderr, "the microphone: %s\n", why.c_str());
        return 1;
    }
    const double rate = capture.sampleRate();
    listen::NoteListener listener(rate);
    std::vector<float> all, block;
    std::vector<std::int64_t> decided;
    std::vector<std::size_t> blocks;
    std::string why;
    std::puts("ready");
    std::fflush(stdout);
    while (static_cast<double>(all.size()) < seconds * rate) {
        if (!capture.read(block, why)) {
            std::fprintf(stderr, "the microphone stopped: %s\n", why.c_str());
            return 1;
        }
        all.insert(all.end(), block.begin(), block.end());
        blocks.push_back(block.size());
        if (const auto heard = listener.feed(block)) decided.push_back(heard->atSample);
    }
    std::size_t outside = decided.size();
    for (const Note& note : notesIn(all, rate)) {
        const auto first = std::find_if(decided.begin(), decided.end(), [&](std::int64_t at) {
            return at >= static_cast<std::int64_t>(note.onset) && at < static_cast<std::int64_t>(note.end);
        });
        if (first == decided.end()) {
            std::puts("missed");
            continue;
        }
        --outside;
        std::printf("%.1f\n", 1000.0 * static_cast<double>(*first - static_cast<std::int64_t>(note.onset)) / rate);
    }
    std::printf("outside %zu\n", outside);
    std::sort(blocks.begin(), blocks.end());
    if (!blocks.empty())
        std::printf("blocks %.1f %.1f\n", 1000.0 * static_cast<double>(blocks[blocks.size() / 2]) / rate,
                    1000.0 * static_cast<double>(blocks.back()) / rate);
}
