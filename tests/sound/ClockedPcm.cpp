// An ALSA PCM for the tests, loaded by ALSA from a test's configuration:
// a device that plays 16-bit mono at 44.1 kHz at the pace of the clock, with
// no hardware behind it. What it has played is appended to `file`, and each
// run (from a start to its stop, drop or underrun) adds a line to
// `file`.runs: when it started (CLOCK_MONOTONIC, in ns) and how many frames
// of it played. While a file `file`.gone exists the device has failed for
// good, as an unplugged card does.
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned Rate = 44100;

struct Clocked {
    snd_pcm_ioplug_t io{};
    std::string file;
    int wakeFd = -1;  // always ready: the device never makes anyone wait
    bool running = false;
    Clock::time_point started;
    std::vector<char> run;  // the frames given since the last prepare, by position

    bool gone() const { return access((file + ".gone").c_str(), F_OK) == 0; }
    snd_pcm_uframes_t elapsed() const {
        return static_cast<snd_pcm_uframes_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count() *
                                              Rate / 1'000'000);
    }
    // Ends a run, keeping what it played.
    void finish(snd_pcm_uframes_t given) {
        if (!running) return;
        running = false;
        const std::size_t bytes = std::min<std::size_t>(std::min(elapsed(), given) * 2, run.size());
        if (FILE* out = std::fopen(file.c_str(), "ab")) {
            std::fwrite(run.data(), 1, bytes, out);
            std::fclose(out);
        }
        if (FILE* runs = std::fopen((file + ".runs").c_str(), "a")) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
            std::fprintf(runs, "%lld %zu\n", static_cast<long long>(ns), bytes / 2);
            std::fclose(runs);
        }
    }
};

Clocked* of(snd_pcm_ioplug_t* io) { return static_cast<Clocked*>(io->private_data); }

int start(snd_pcm_ioplug_t* io) {
    Clocked* c = of(io);
    if (c->gone()) return -ENODEV;
    c->running = true;
    c->started = Clock::now();
    return 0;
}

int stop(snd_pcm_ioplug_t* io) {
    of(io)->finish(io->appl_ptr);
    return 0;
}

snd_pcm_sframes_t pointer(snd_pcm_ioplug_t* io) {
    Clocked* c = of(io);
    if (c->gone()) return -ENODEV;
    if (!c->running) return static_cast<snd_pcm_sframes_t>(io->hw_ptr);
    const snd_pcm_uframes_t played = c->elapsed();
    // Played past what it was given: an underrun, as hardware stops at one.
    if (played >= io->appl_ptr) return -EPIPE;
    return static_cast<snd_pcm_sframes_t>(played);
}

snd_pcm_sframes_t transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                           snd_pcm_uframes_t size) {
    Clocked* c = of(io);
    const auto* from = static_cast<const char*>(areas[0].addr) + (areas[0].first + offset * areas[0].step) / 8;
    const std::size_t at = io->appl_ptr * 2;
    if (c->run.size() < at + size * 2) c->run.resize(at + size * 2);
    std::memcpy(c->run.data() + at, from, size * 2);
    return static_cast<snd_pcm_sframes_t>(size);
}

int prepare(snd_pcm_ioplug_t* io) {
    Clocked* c = of(io);
    c->finish(c->run.size() / 2);  // a run that ended in an underrun played all it was given
    c->run.clear();
    return c->gone() ? -ENODEV : 0;
}

int drain(snd_pcm_ioplug_t* io) {
    Clocked* c = of(io);
    while (c->running && c->elapsed() < io->appl_ptr) {
        if (io->nonblock) return -EAGAIN;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

int close(snd_pcm_ioplug_t* io) {
    Clocked* c = of(io);
    c->finish(io->appl_ptr);
    ::close(c->wakeFd);
    delete c;
    return 0;
}

const snd_pcm_ioplug_callback_t callbacks = [] {
    snd_pcm_ioplug_callback_t cb{};
    cb.start = start;
    cb.stop = stop;
    cb.pointer = pointer;
    cb.transfer = transfer;
    cb.prepare = prepare;
    cb.drain = drain;
    cb.close = close;
    return cb;
}();

int setConstraints(snd_pcm_ioplug_t* io) {
    static const unsigned accesses[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    static const unsigned formats[] = {SND_PCM_FORMAT_S16_LE};
    int err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_ACCESS, 1, accesses);
    if (err >= 0) err = snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_CHANNELS, 1, 1);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_RATE, Rate, Rate);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64, 1 << 20);
    if (err >= 0) err = snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
    return err;
}

}  // namespace

extern "C" {

SND_PCM_PLUGIN_DEFINE_FUNC(quintavo_clocked) {
    (void)root;
    const char* file = nullptr;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* n = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(n, &id) < 0) continue;
        if (!std::strcmp(id, "comment") || !std::strcmp(id, "type") || !std::strcmp(id, "hint")) continue;
        if (!std::strcmp(id, "file") && snd_config_get_string(n, &file) >= 0) continue;
        return -EINVAL;
    }
    if (!file || stream != SND_PCM_STREAM_PLAYBACK) return -EINVAL;
    auto* c = new Clocked;
    c->file = file;
    c->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    c->io.version = SND_PCM_IOPLUG_VERSION;
    c->io.name = "Quintavo test clock";
    c->io.flags = SND_PCM_IOPLUG_FLAG_MONOTONIC | SND_PCM_IOPLUG_FLAG_BOUNDARY_WA;
    c->io.poll_fd = c->wakeFd;
    c->io.poll_events = POLLOUT;
    c->io.callback = &callbacks;
    c->io.private_data = c;
    int err = snd_pcm_ioplug_create(&c->io, name, stream, mode);
    if (err < 0) {
        ::close(c->wakeFd);
        delete c;
        return err;
    }
    if ((err = setConstraints(&c->io)) < 0) {
        snd_pcm_ioplug_delete(&c->io);  // calls close(), which frees c
        return err;
    }
    *pcmp = c->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(quintavo_clocked);
}
