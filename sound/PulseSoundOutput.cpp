#include "sound/PulseSoundOutput.h"

#include <pulse/pulseaudio.h>

#include <cstring>

namespace sound {

namespace {

const pa_sample_spec Format{PA_SAMPLE_S16NE, Rate, 1};

// What the stream asks of the server while a sound plays. PipeWire starts
// and cuts off a sound only at the next turn of its graph, and turns the
// whole graph as often as the shortest latency any of its streams asks:
// its PulseAudio service gives a stream about (target length - 2 x 20 ms) / 2,
// so 85 ms comes to 1024 frames at 48 kHz, its own default turn (21 ms).
// A shorter wish would only make it wake two to four times as often.
// PulseAudio rewinds what it has mixed ahead whenever a stream starts or is
// flushed, so a sound starts and stops at once however long the latency; a
// longer one lets it wake less often while mixing.
constexpr pa_usec_t GraphLatency = 85'000;
constexpr pa_usec_t RewindingLatency = 40'000;
// And while it is corked: a corked stream's wish for a short latency would
// still keep some servers (PulseAudio's null sink) waking every few ms.
constexpr pa_usec_t IdleLatency = 2'000'000;

pa_buffer_attr bufferFor(pa_usec_t latency) {
    // The target length sets the latency; a whole sound is written at once
    // all the same, since the buffer holds up to its maximum length.
    const auto length = static_cast<std::uint32_t>(pa_usec_to_bytes(latency, &Format));
    constexpr auto any = static_cast<std::uint32_t>(-1);
    return {any, length, any, any, any};
}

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
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    lease_ = 0;
}

bool PulseSoundOutput::restart() {
    std::lock_guard lock(mutex_);
    stop();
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
        if (ready) {
            pa_operation* asked = pa_context_get_server_info(
                context_,
                [](pa_context*, const pa_server_info* info, void* self) {
                    auto* me = static_cast<PulseSoundOutput*>(self);
                    me->rewinds_ = info && info->server_name && !std::strstr(info->server_name, "PipeWire");
                    signal(me->loop_);
                },
                this);
            while (asked && pa_operation_get_state(asked) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop_);
            if (asked) pa_operation_unref(asked);
        }
        // The stream, corked, at once: the first click finds it ready.
        ready = ready && connectStream();
    }
    if (!ready) stop();
    return ready;
}

bool PulseSoundOutput::connectStream() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    stream_ = pa_stream_new_with_proplist(context_, "Quintavo", &Format, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream_) return false;
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* loop) { signal(static_cast<pa_threaded_mainloop*>(loop)); }, loop_);
    const pa_buffer_attr attr = bufferFor(IdleLatency);
    quick_ = false;
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) == 0) {
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            if (state == PA_STREAM_READY) return true;
            if (!PA_STREAM_IS_GOOD(state)) break;
            pa_threaded_mainloop_wait(loop_);
        }
    }
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    return false;
}

SoundOutput::Device PulseSoundOutput::open() {
    std::lock_guard lock(mutex_);
    if (!loop_) return 0;
    Locked locked(loop_);
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) return 0;
    if (stream_ && pa_stream_get_state(stream_) != PA_STREAM_READY) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (!stream_ && !connectStream()) return 0;
    lease_ = ++lastLease_;
    endsAt_ = Clock::now();
    return lease_;
}

bool PulseSoundOutput::play(Device device, std::span<const std::uint8_t> samples) {
    std::lock_guard lock(mutex_);
    if (!current(device)) return false;
    Locked locked(loop_);
    if (!quick_) {
        // Asked for before the samples: the server takes a stream's requests in order.
        const pa_buffer_attr attr = bufferFor(rewinds_ ? RewindingLatency : GraphLatency);
        forget(pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr));
        quick_ = true;
    }
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    if (pa_stream_write(stream_, samples.data(), samples.size(), nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
    forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
    forget(pa_stream_trigger(stream_, nullptr, nullptr));  // a sound shorter than the prebuffer plays too
    endsAt_ = Clock::now() + std::chrono::microseconds(pa_bytes_to_usec(samples.size(), &Format));
    return true;
}

void PulseSoundOutput::silence(Device device) {
    std::lock_guard lock(mutex_);
    if (!current(device)) return;
    Locked locked(loop_);
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    endsAt_ = Clock::now();
}

std::size_t PulseSoundOutput::queued(Device device) {
    std::lock_guard lock(mutex_);
    const auto left = current(device) ? endsAt_ - Clock::now() : Clock::duration::zero();
    if (left <= Clock::duration::zero()) return 0;
    return pa_usec_to_bytes(static_cast<pa_usec_t>(std::chrono::duration_cast<std::chrono::microseconds>(left).count()),
                            &Format);
}

bool PulseSoundOutput::lost(Device device) {
    std::lock_guard lock(mutex_);
    if (!current(device)) return true;
    Locked locked(loop_);
    return pa_context_get_state(context_) != PA_CONTEXT_READY || pa_stream_get_state(stream_) != PA_STREAM_READY;
}

void PulseSoundOutput::close(Device device) {
    std::lock_guard lock(mutex_);
    if (!current(device)) return;  // a newer lease has the stream, or it is gone
    Locked locked(loop_);
    forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    const pa_buffer_attr attr = bufferFor(IdleLatency);
    forget(pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr));
    quick_ = false;
    lease_ = 0;
}

}  // namespace sound
