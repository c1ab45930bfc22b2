/*
 * Plays sounds through one PulseAudio stream that is reused from sound to sound. restart() sets up
 * the main loop's thread, the context and the stream; open() then hands out a numbered lease on
 * the stream, replacing the one before. Where both locks are needed, mutex_ is taken before the
 * main loop's lock. State callbacks only signal, and the waiting code wakes to read the state
 * itself.
 */
#include "PulseSoundOutput.h"

#include <pulse/pulseaudio.h>

namespace sound {

namespace {

// What the stream asks of the server: a sound starts, and is cut off,
// within about this much of being written or flushed.
constexpr pa_usec_t Latency = 10'000;

const pa_sample_spec Format{PA_SAMPLE_S16NE, Rate, 1};

void signal(pa_threaded_mainloop* loop) { pa_threaded_mainloop_signal(loop, 0); }

// RAII for the main loop's lock.
struct Locked {
    pa_threaded_mainloop* loop;
    explicit Locked(pa_threaded_mainloop* l) : loop(l) { pa_threaded_mainloop_lock(loop); }
    ~Locked() { pa_threaded_mainloop_unlock(loop); }
};

// Requests are not waited for. Dropping the reference does not cancel the operation, and a request
// that could not be made gives null.
void forget(pa_operation* operation) {
    if (operation) pa_operation_unref(operation);
}

}  // namespace

PulseSoundOutput::~PulseSoundOutput() {
    std::lock_guard lock(mutex_);
    stop();
}

// Also clears up a half-finished restart(), so each part may be missing. Call it with mutex_ held
// but without the main loop's lock.
void PulseSoundOutput::stop() {
    if (!loop_) return;
    // Waits for the loop's thread to end. After that no callback can run, and the rest is taken
    // down without the loop's lock: the stream before its context, the context before the loop
    // whose API it uses.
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
        // The state is read under the lock before each wait, so a change cannot slip in between
        // unnoticed. The wait gives up the lock while it sleeps, which lets the loop's thread make
        // progress.
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) ready = true;
            if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) break;
            pa_threaded_mainloop_wait(loop_);
        }
        // The stream, corked, at once: the first click finds it ready.
        ready = ready && connectStream();
    }
    // The lock is released by now, as it must be: stop() waits for a thread that may itself need
    // that lock.
    if (!ready) stop();
    return ready;
}

// The caller holds the main loop's lock and has a ready context. On failure stream_ is null again,
// so open() can simply try anew.
bool PulseSoundOutput::connectStream() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    stream_ = pa_stream_new_with_proplist(context_, "Quintavo", &Format, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream_) return false;
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* loop) { signal(static_cast<pa_threaded_mainloop*>(loop)); }, loop_);
    // A short target length sets the latency; a whole sound is written at
    // once all the same, since the buffer holds up to its maximum length.
    const auto length = static_cast<std::uint32_t>(pa_usec_to_bytes(Latency, &Format));
    // The value -1 leaves a field to the server; only the second one, the target length, is set
    // here.
    pa_buffer_attr attr{static_cast<std::uint32_t>(-1), length, static_cast<std::uint32_t>(-1),
                        static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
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
    // The stream can fail while the connection stays up; a new one is then made without a full
    // restart.
    if (stream_ && pa_stream_get_state(stream_) != PA_STREAM_READY) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (!stream_ && !connectStream()) return 0;
    // The count is not reset by stop(), so a late close() of lease 3 cannot be mistaken for one of
    // lease 4.
    lease_ = ++lastLease_;
    endsAt_ = Clock::now();
    return lease_;
}

bool PulseSoundOutput::play(Device device, std::span<const std::uint8_t> samples) {
    std::lock_guard lock(mutex_);
    if (!current(device)) return false;
    Locked locked(loop_);
    // Drops what is left of the previous sound, so the new one does not queue behind it.
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    // With no free callback given, the library copies the samples, and the caller may reuse its
    // buffer on return.
    if (pa_stream_write(stream_, samples.data(), samples.size(), nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
    forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
    forget(pa_stream_trigger(stream_, nullptr, nullptr));  // a sound shorter than the prebuffer plays too
    // The end is reckoned from the length alone. At two bytes a sample, 88,200 bytes would last
    // one second if Rate were 44,100.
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
    // A time already past must stop here: made unsigned, a negative rest would become a huge byte
    // count.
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
    // The stream is paused and emptied but stays connected, ready for the next open().
    forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    lease_ = 0;
}

}  // namespace sound
