// From a click on a white key to the first sound at the sound server's
// null sink: clicks a key through XTest, listens to the sink's monitor
// through PulseAudio, and prints the delay of each click, then median, min
// and max. It also checks that each sound is heard whole and in tune.
//
// usage: sound_onset WINDOW-ID CLICKS
// It clicks keys 9, 10 and 11 in turn: never an answer, so no box opens.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Rate = 44100;
constexpr std::int16_t Threshold = 300;  // about -40 dBFS

struct Sample {
    std::int16_t value;
    Clock::time_point when;
};

std::mutex mutex;
std::vector<Sample> heard;
std::atomic<bool> stop{false};

// Reads the monitor in 5 ms pieces and dates every sample: the last one of
// a piece was recorded the stream's latency before the read returned.
void listen(pa_simple* stream) {
    std::int16_t piece[220];
    while (!stop) {
        int error = 0;
        if (pa_simple_read(stream, piece, sizeof piece, &error) < 0) return;
        const auto now = Clock::now();
        const pa_usec_t latency = pa_simple_get_latency(stream, &error);
        const auto last = now - std::chrono::microseconds(latency);
        std::lock_guard lock(mutex);
        for (int i = 0; i < 220; ++i)
            heard.push_back({piece[i], last - std::chrono::microseconds((219 - i) * 1000000LL / Rate)});
    }
}

double strongest(const std::vector<double>& x, double low, double high) {
    auto magnitude = [&](double f) {
        std::complex<double> sum = 0, w = 1;
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * f / Rate);
        for (double v : x) sum += v * w, w *= step;
        return std::abs(sum);
    };
    double best = low, top = -1;
    for (double f = low; f <= high; f += 0.5)
        if (const double m = magnitude(f); m > top) top = m, best = f;
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW-ID CLICKS\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int clicks = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;

    const pa_sample_spec format{PA_SAMPLE_S16LE, Rate, 1};
    const pa_buffer_attr buffer{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), 440};
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "sound_onset", PA_STREAM_RECORD, "null.monitor", "onset", &format,
                                      nullptr, &buffer, &error);
    if (!stream) {
        std::fprintf(stderr, "no sound server\n");
        return 1;
    }
    std::thread listener(listen, stream);

    const double keyHz[] = {587.33, 659.26, 698.46};  // keys 9, 10, 11: D5 E5 F5
    std::vector<double> delays;
    int whole = 0, inTune = 0;
    for (int c = 0; c < clicks; ++c) {
        const int key = 9 + c % 3;
        int rootX = 0, rootY = 0;
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 164 + 40 * (key - 1), 439, &rootX, &rootY,
                              &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
        XTestFakeButtonEvent(display, 1, True, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        {
            std::lock_guard lock(mutex);
            heard.clear();
        }
        // The key plays when the button is released.
        const auto click = Clock::now();
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(1700));

        std::lock_guard lock(mutex);
        const auto first = std::find_if(heard.begin(), heard.end(),
                                        [&](const Sample& s) { return s.when >= click && std::abs(s.value) > Threshold; });
        if (first == heard.end()) {
            std::printf("click %d: nothing heard\n", c + 1);
            continue;
        }
        const double ms = std::chrono::duration<double, std::milli>(first->when - click).count();
        delays.push_back(ms);
        // Whole: about 1.2 s of sound. In tune: the strongest partial is the key's.
        const auto lastLoud = std::find_if(heard.rbegin(), heard.rend(),
                                           [](const Sample& s) { return std::abs(s.value) > 30; });
        const double seconds = std::chrono::duration<double>(lastLoud->when - first->when).count();
        std::vector<double> note;
        for (auto s = first; s != heard.end() && note.size() < 22050; ++s) note.push_back(s->value / 32768.0);
        const double found = strongest(note, keyHz[key - 9] / 1.1, keyHz[key - 9] * 1.1);
        const double cents = 1200 * std::log2(found / keyHz[key - 9]);
        whole += seconds > 1.0;
        inTune += std::abs(cents) < 10;
        std::printf("click %d, key %d: %.1f ms, heard %.2f s, %+.1f cents\n", c + 1, key, ms, seconds, cents);
    }
    stop = true;
    listener.join();
    pa_simple_free(stream);
    if (delays.empty()) return 1;
    std::sort(delays.begin(), delays.end());
    std::printf("sound onset over %zu clicks: median %.1f ms (min %.1f, max %.1f); target: median at most 15 ms\n",
                delays.size(), delays[delays.size() / 2], delays.front(), delays.back());
    std::printf("heard whole: %d of %d; in tune: %d of %d\n", whole, clicks, inTune, clicks);
    return 0;
}
