#include "PulseSoundOutput.h"

#include <pulse/pulseaudio.h>

namespace sound {

namespace {

// What the stream asks of the server: a sound starts, and is cut off,
// within this much of being written or flushed.
constexpr pa_usec_t Latency = 10'000;

const pa_sample_spec Format{PA_SAMPLE_S16NE, Rate, 1};

void signal(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }

// RAII for the main loop's lock.
struct Locked {
    pa_threaded_mainloop* loop;
    explicit Locked(pa_threaded_mainloop* l) : loop(l) { pa_threaded_mainloop_lock(loop); }
    ~Locked() { pa_threaded_mainloop_unlock(loop); }
};

void forget(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

}  // namespace

PulseSoundOutput::~PulseSoundOutput() {
    std::lock_guard lock(mutex_);
    stop();
}

void PulseSoundOutput::stop() {
    if (!loop_) return;
    pa_threaded_mainloop_stop(loop_);
    for (auto& [id, s] : streams_) {
        pa_stream_set_state_callback(s.stream, nullptr, nullptr);
        pa_stream_disconnect(s.stream);
        pa_stream_unref(s.stream);
    }
    streams_.clear();
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

bool PulseSoundOutput::restart() {
    std::lock_guard lock(mutex_);
    stop();
    ++generation_;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return false;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Quintavo");
    if (!context_) {
        stop();
        return false;
    }
    pa_context_set_state_callback(
        context_, [](pa_context*, void* loop) { signal(static_cast<pa_threaded_mainloop*>(loop)); }, loop_);
    // No autospawn: without a server the game is silent, it starts none.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop_) < 0) {
        stop();
        return false;
    }
    bool ready = false;
    {
        Locked locked(loop_);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) ready = true;
            if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) break;
            pa_threaded_mainloop_wait(loop_);
        }
    }
    if (!ready) stop();
    return ready;
}

SoundOutput::Device PulseSoundOutput::open() {
    std::lock_guard lock(mutex_);
    if (!loop_) return 0;
    Locked locked(loop_);
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) return 0;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    pa_stream* stream = pa_stream_new_with_proplist(context_, "Quintavo", &Format, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream) return 0;
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* loop) { signal(static_cast<pa_threaded_mainloop*>(loop)); }, loop_);
    // A short target length sets the latency; a whole sound is written at
    // once all the same, since the buffer holds up to its maximum length.
    const auto length = static_cast<std::uint32_t>(pa_usec_to_bytes(Latency, &Format));
    pa_buffer_attr attr{static_cast<std::uint32_t>(-1), length, static_cast<std::uint32_t>(-1),
                        static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
    if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        pa_stream_unref(stream);
        return 0;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) break;
        if (!PA_STREAM_IS_GOOD(state)) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            return 0;
        }
        pa_threaded_mainloop_wait(loop_);
    }
    const std::uint32_t id = ++lastId_;
    streams_[id] = {stream, Clock::now()};
    return Device{generation_} << 32 | id;
}

PulseSoundOutput::Stream* PulseSoundOutput::find(Device device) {
    if (!loop_ || static_cast<std::uint32_t>(device >> 32) != generation_) return nullptr;
    const auto s = streams_.find(static_cast<std::uint32_t>(device));
    return s == streams_.end() ? nullptr : &s->second;
}

bool PulseSoundOutput::play(Device device, std::span<const std::uint8_t> samples) {
    std::lock_guard lock(mutex_);
    Stream* s = find(device);
    if (!s) return false;
    Locked locked(loop_);
    if (pa_stream_write(s->stream, samples.data(), samples.size(), nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
    forget(pa_stream_trigger(s->stream, nullptr, nullptr));  // a sound shorter than the prebuffer plays too
    s->endsAt = Clock::now() + std::chrono::microseconds(pa_bytes_to_usec(samples.size(), &Format));
    return true;
}

void PulseSoundOutput::silence(Device device) {
    std::lock_guard lock(mutex_);
    Stream* s = find(device);
    if (!s) return;
    Locked locked(loop_);
    forget(pa_stream_flush(s->stream, nullptr, nullptr));
    s->endsAt = Clock::now();
}

std::size_t PulseSoundOutput::queued(Device device) {
    std::lock_guard lock(mutex_);
    Stream* s = find(device);
    const auto left = s ? s->endsAt - Clock::now() : Clock::duration::zero();
    if (left <= Clock::duration::zero()) return 0;
    return pa_usec_to_bytes(static_cast<pa_usec_t>(std::chrono::duration_cast<std::chrono::microseconds>(left).count()),
                            &Format);
}

bool PulseSoundOutput::lost(Device device) {
    std::lock_guard lock(mutex_);
    Stream* s = find(device);
    if (!s) return true;
    Locked locked(loop_);
    return pa_context_get_state(context_) != PA_CONTEXT_READY || pa_stream_get_state(s->stream) != PA_STREAM_READY;
}

void PulseSoundOutput::close(Device device) {
    std::lock_guard lock(mutex_);
    Stream* s = find(device);
    if (!s) return;
    {
        Locked locked(loop_);
        pa_stream_set_state_callback(s->stream, nullptr, nullptr);
        pa_stream_disconnect(s->stream);
        pa_stream_unref(s->stream);
    }
    streams_.erase(static_cast<std::uint32_t>(device));
}

}  // namespace sound
