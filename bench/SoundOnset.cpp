// From a click on a white key to its sound at the sound server's sink:
// listens to the default sink's monitor through PulseAudio's API (PipeWire
// serves it too) from well before the first click, clicks keys through
// XTest after the given quiets, and finds each key's own sound in the
// recording by its samples, so that a sound cut off by the next one is told
// apart from it. Prints each click's delay and whether its sound reached the
// sink whole, then median, min and max for each quiet.
//
// usage: sound_onset WINDOW-ID SOUND-DIR QUIET-SECONDS...
//        sound_onset --cut-off WINDOW-ID SOUND-DIR X Y COUNT
// The second measures how soon a sound stops at the sink: COUNT times it
// clicks key 9, then 0.4 s later the window's point X,Y, which must cut the
// sound off, and finds where the sound falls silent.
// ONSET_SETTLE_MS (1500 unless set) is how long it records before the
// first click, for the monitor to start giving samples.
// ONSET_RECORDING=FILE keeps the recording there (16-bit mono at 44.1 kHz).
// ONSET_FRAGMENT_MS (5 unless set) is how often the server hands the
// recording over. A recorder sets the pace of PipeWire's graph when it asks
// a shorter one than the players do, so a long one shows the game's own.
// A quiet is the time from the previous click (from the start, for the
// first), or, written +SECONDS, from the end of the previous key's file. It clicks keys 9, 10 and 11 in turn: never an answer, so no box
// opens, and never the same key twice running.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HeardSound.h"
#include "sound/SoundFile.h"

namespace {

using Clock = std::chrono::steady_clock;
using heard::Audible;
using heard::Rate;

std::mutex mutex;
std::vector<std::int16_t> recording;
std::vector<Clock::time_point> reads;  // when each piece of 220 samples was read
std::atomic<bool> stop{false};

// Reads the monitor in pieces of 220 samples, noting when each came.
void listen(pa_simple* stream) {
    std::int16_t piece[220];
    while (!stop) {
        int error = 0;
        if (pa_simple_read(stream, piece, sizeof piece, &error) < 0) return;
        const auto now = Clock::now();
        std::lock_guard lock(mutex);
        recording.insert(recording.end(), piece, piece + 220);
        reads.push_back(now);
    }
}

// The sink plays its samples one after the other at Rate, so within a
// stretch of play a piece's last sample was played at start + n / Rate. A
// piece comes at the earliest once its last sample has been played, and
// later by however long the server held it: a whole turn of its graph, for
// a recorder that asks for long pieces. So each piece is dated by the piece
// that came soonest after its own last sample among those of the next
// 0.4 s. Looking only ahead keeps a pause of the sink's (PipeWire suspends
// an idle one, and its monitor then gives nothing) from dating the pieces
// after it as if no time had gone by.
std::vector<Clock::time_point> dates;  // of the last sample of each piece

void dateRecording() {
    const auto played = [](std::size_t piece) {
        return std::chrono::microseconds(static_cast<long long>((piece + 1) * 220) * 1000000LL / Rate);
    };
    const std::size_t ahead = Rate * 4 / 10 / 220;
    dates.resize(reads.size());
    for (std::size_t i = 0; i < reads.size(); ++i) {
        auto start = Clock::time_point::max();
        for (std::size_t j = i; j < std::min(reads.size(), i + ahead); ++j) start = std::min(start, reads[j] - played(j));
        dates[i] = start + played(i);
    }
}

Clock::time_point dateOf(std::size_t sample) {
    const std::size_t piece = sample / 220;
    return dates[piece] - std::chrono::microseconds(static_cast<long long>(219 - sample % 220) * 1000000LL / Rate);
}

std::size_t sampleAt(Clock::time_point t) {
    const auto piece = std::lower_bound(dates.begin(), dates.end(), t) - dates.begin();
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(piece - 1, 0)) * 220;
}

// The samples the game plays for a file: its own reader's.
heard::Sound load(const std::string& path) {
    const auto bytes = sound::readSoundFile(path);
    if (!bytes) return {};
    std::vector<std::int16_t> samples(bytes->size() / 2);
    std::memcpy(samples.data(), bytes->data(), samples.size() * 2);
    return heard::soundOf(std::move(samples));
}

// Where the game's surface lies in the window clicked, beside where it lies
// in the Qt window (under its menu bar): ONSET_ORIGIN="DX DY", for a window
// that Wine frames itself.
int originX = 0, originY = 0;

// Presses and releases the first button at a point of the window; gives
// when it was released.
Clock::time_point clickAt(Display* display, Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x + originX, y + originY, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto click = Clock::now();
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
    return click;
}

// Where the recording falls silent for 10 ms from `from` on, within a second.
std::optional<std::size_t> silenceFrom(std::size_t from) {
    const std::size_t to = std::min(recording.size(), from + Rate);
    std::size_t quiet = 0;
    for (std::size_t at = from; at < to; ++at) {
        quiet = std::abs(recording[at]) <= Audible ? quiet + 1 : 0;
        if (quiet == Rate / 100) return at + 1 - quiet;
    }
    return std::nullopt;
}

// The time to wait before a click: from the previous click, or, written
// +SECONDS, from the end of the previous key's file, where its stream runs out.
struct Quiet {
    double seconds = 0;
    bool afterEnd = false;
    std::string label() const {
        char text[48];
        std::snprintf(text, sizeof text, afterEnd ? "%.2f s after the end" : "after %.2f s", seconds);
        return text;
    }
};

void printStats(const char* what, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.1f ms (min %.1f, max %.1f) over %zu\n", what, ms[ms.size() / 2], ms.front(), ms.back(),
                ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* origin = std::getenv("ONSET_ORIGIN")) std::sscanf(origin, "%d %d", &originX, &originY);
    const bool cutOff = argc > 1 && std::string(argv[1]) == "--cut-off";
    if (cutOff) ++argv, --argc;
    if (argc < 4 || (cutOff && argc != 6)) {
        std::fprintf(stderr, "usage: sound_onset WINDOW-ID SOUND-DIR QUIET-SECONDS...\n"
                             "       sound_onset --cut-off WINDOW-ID SOUND-DIR X Y COUNT\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    std::map<int, heard::Sound> sounds;
    for (int key = 9; key <= 11; ++key) {
        sounds[key] = load(std::string(argv[2]) + "/" + std::to_string(key) + ".wav");
        if (sounds[key].last < sounds[key].first + 4 * heard::Piece) {
            std::fprintf(stderr, "cannot read key %d's sound\n", key);
            return 1;
        }
    }
    std::vector<Quiet> quiets;
    for (int i = 3; i < argc && !cutOff; ++i)
        quiets.push_back({std::atof(argv[i] + (argv[i][0] == '+')), argv[i][0] == '+'});
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;

    const pa_sample_spec format{PA_SAMPLE_S16LE, Rate, 1};
    const char* fragmentMs = std::getenv("ONSET_FRAGMENT_MS");
    const auto fragment = static_cast<std::uint32_t>(2 * Rate * (fragmentMs ? std::atof(fragmentMs) : 5.0) / 1000);
    const pa_buffer_attr buffer{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), fragment & ~1u};
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "sound_onset", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "onset", &format,
                                      nullptr, &buffer, &error);
    if (!stream) {
        std::fprintf(stderr, "no sound server\n");
        return 1;
    }
    std::thread listener(listen, stream);
    // A monitor gives nothing for a while after a recorder connects.
    const char* settleMs = std::getenv("ONSET_SETTLE_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs ? std::atoi(settleMs) : 1500));

    if (cutOff) {
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), count = std::atoi(argv[5]);
        std::vector<Clock::time_point> cuts;
        for (int i = 0; i < count; ++i) {
            clickAt(display, window, 164 + 40 * 8, 439);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            cuts.push_back(clickAt(display, window, x, y));
            std::this_thread::sleep_for(std::chrono::milliseconds(1600));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        stop = true;
        listener.join();
        pa_simple_free(stream);
        dateRecording();
        std::vector<double> ms;
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            // Still sounding 20 ms before the click, silent from where?
            const std::size_t from = sampleAt(cuts[i] - std::chrono::milliseconds(20));
            const auto end = silenceFrom(from - std::min<std::size_t>(from, Rate / 100));
            if (!end) {
                std::printf("cut %zu: never silent\n", i + 1);
            } else if (*end < from) {
                std::printf("cut %zu: the sound had stopped before the click\n", i + 1);
            } else {
                ms.push_back(std::chrono::duration<double, std::milli>(dateOf(*end) - cuts[i]).count());
                std::printf("cut %zu: silent %.1f ms after the click\n", i + 1, ms.back());
            }
        }
        printStats("cut-off", ms);
        return 0;
    }

    std::vector<Clock::time_point> clicks;
    std::vector<int> keys;
    auto previous = Clock::now();
    double previousLength = 0;  // seconds of the previous key's file
    for (std::size_t c = 0; c < quiets.size(); ++c) {
        const int key = 9 + static_cast<int>(c % 3);
        int rootX = 0, rootY = 0;
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 164 + 40 * (key - 1) + originX, 439 + originY,
                              &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XFlush(display);
        // The key plays when the button is released, the quiet after the last.
        const double wait = quiets[c].seconds + (quiets[c].afterEnd ? previousLength : 0);
        std::this_thread::sleep_until(previous + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(wait)));
        const auto click = Clock::now();
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
        clicks.push_back(click);
        keys.push_back(key);
        previous = click;
        previousLength = double(sounds[key].samples.size()) / Rate;
        if (c + 1 < quiets.size() && !quiets[c + 1].afterEnd && quiets[c + 1].seconds < 0.1) continue;  // no time to spare
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    stop = true;
    listener.join();
    pa_simple_free(stream);
    dateRecording();
    if (const char* keep = std::getenv("ONSET_RECORDING")) {
        if (std::FILE* f = std::fopen(keep, "wb")) {
            std::fwrite(recording.data(), 2, recording.size(), f);
            std::fclose(f);
        }
    }

    std::map<std::string, std::vector<double>> byQuiet;
    std::vector<double> all;
    int wholeHeard = 0, wholeDue = 0, lost = 0;
    for (std::size_t c = 0; c < clicks.size(); ++c) {
        const heard::Sound& s = sounds[keys[c]];
        const std::size_t from = sampleAt(clicks[c] - std::chrono::milliseconds(20));
        const auto at = heard::onsetOf(recording, s, from, from + Rate * 3 / 2);
        if (!at) {
            std::printf("click %zu %s, key %d: never heard\n", c + 1, quiets[c].label().c_str(), keys[c]);
            ++lost;
            continue;
        }
        // Its delay to the first of it heard; whole, when nothing cut it off.
        const heard::Hearing h = heard::follow(recording, s, *at);
        const double ms = std::chrono::duration<double, std::milli>(dateOf(*h.firstHeard()) - clicks[c]).count();
        const double seconds = double(s.last - s.first) / Rate;
        const bool due = c + 1 == clicks.size() || std::chrono::duration<double>(clicks[c + 1] - clicks[c]).count() > seconds + 0.05;
        std::string how = ", cut off by the next";
        if (due) {
            ++wholeDue;
            wholeHeard += h.whole();
            how = h.whole() ? ", heard whole" : ", NOT heard whole (" + h.describe() + ")";
        }
        std::printf("click %zu %s, key %d: %.1f ms%s\n", c + 1, quiets[c].label().c_str(), keys[c], ms, how.c_str());
        byQuiet[c == 0 ? std::string("first click of the run") : quiets[c].label()].push_back(ms);
        all.push_back(ms);
    }
    for (const auto& [quiet, ms] : byQuiet) printStats(quiet.c_str(), ms);
    printStats("all clicks", all);
    std::printf("heard whole: %d of %d not cut off; never heard: %d\n", wholeHeard, wholeDue, lost);
    return 0;
}
