/*
 * Records the default source on a main loop without a thread: it moves only while open() or read()
 * turns it, and both wait through turnUntil(). open() has to succeed first, since read() uses the
 * context and stream it makes. interrupt() may come from another thread and ends either wait. What
 * open() made is kept until the destructor.
 */
#include "sound/PulseSoundCapture.h"

#include <pulse/pulseaudio.h>

#include <cstring>
#include <string_view>

namespace sound {
namespace {

constexpr std::string_view NoServer = "nessun server audio risponde (PulseAudio o PipeWire)";
constexpr std::string_view NoMicrophone = "nessun microfono collegato";
constexpr std::string_view Stopped = "il microfono si è fermato o è stato scollegato";
// In microseconds; at 48 kHz a block is 480 floats, or 1920 bytes.
constexpr pa_usec_t Block = 10'000;

// What the server says of its default source.
struct SourceFound {
    bool done = false, found = false, monitor = false;
    std::uint32_t rate = 0;
    std::string name;
};

// Called with a source's info, then once more with eol set and nothing to read in info. On an
// error eol is negative, so `found` stays false.
void onSource(pa_context*, const pa_source_info* info, int eol, void* data) {
    auto* found = static_cast<SourceFound*>(data);
    if (eol) {
        found->done = true;
        return;
    }
    found->found = true;
    found->monitor = info->monitor_of_sink != PA_INVALID_INDEX;
    found->rate = info->sample_spec.rate;
    // Copied, as info lasts only for this call.
    found->name = info->name;
}

}  // namespace

// Stream, then context, then loop: each one works through the next.
PulseSoundCapture::~PulseSoundCapture() {
    if (stream_) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_) pa_mainloop_free(loop_.load());
}

// Callbacks run inside the iterate call, which sleeps until something happens, so the conditions
// are checked again after each turn.
template <typename Done>
bool PulseSoundCapture::turnUntil(Done done) {
    while (!done()) {
        if (interrupted_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) return false;
        if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) return false;
    }
    return true;
}

std::string PulseSoundCapture::open() {
    loop_ = pa_mainloop_new();
    if (interrupted_ && loop_) pa_mainloop_wakeup(loop_);  // interrupted as it was being made
    context_ = loop_ ? pa_context_new(pa_mainloop_get_api(loop_), "Quintavo") : nullptr;
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        !turnUntil([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; }))
        return std::string(NoServer);

    SourceFound source;
    if (pa_operation* asked = pa_context_get_source_info_by_name(context_, "@DEFAULT_SOURCE@", onSource, &source)) {
        const bool answered = turnUntil([&] { return source.done; });
        pa_operation_unref(asked);
        if (!answered) return std::string(NoServer);
    }
    if (!source.found || source.monitor) return std::string(NoMicrophone);

    rate_ = source.rate;
    // At the source's own rate the server has no need to resample.
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, source.rate, 1};
    stream_ = pa_stream_new(context_, "Ascolto delle note", &format, nullptr);
    if (!stream_) return std::string(NoServer);
    constexpr auto any = static_cast<std::uint32_t>(-1);
    // Only the last field, the size of a recorded fragment, is asked for; the others are left to
    // the server.
    const pa_buffer_attr buffer{any, any, any, any, static_cast<std::uint32_t>(pa_usec_to_bytes(Block, &format))};
    if (pa_stream_connect_record(stream_, source.name.c_str(), &buffer, PA_STREAM_ADJUST_LATENCY) < 0 ||
        !turnUntil([&] {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            // A failed stream has to end the wait too, since turnUntil() itself watches only the
            // context.
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        }) ||
        pa_stream_get_state(stream_) != PA_STREAM_READY)
        return std::string(interrupted_ ? "" : NoMicrophone);
    return {};
}

bool PulseSoundCapture::read(std::vector<float>& block, std::string& why) {
    block.clear();
    why.clear();
    const bool ready = turnUntil([&] {
        return pa_stream_get_state(stream_) != PA_STREAM_READY || pa_stream_readable_size(stream_) > 0;
    });
    if (!ready || pa_stream_get_state(stream_) != PA_STREAM_READY) {
        // After an interrupt `why` stays empty, which tells a requested stop from a lost
        // microphone.
        if (!interrupted_) why = Stopped;
        return false;
    }
    const void* data = nullptr;
    std::size_t bytes = 0;
    if (pa_stream_peek(stream_, &data, &bytes) < 0) {
        why = Stopped;
        return false;
    }
    // A hole has a size but null data; the block was cleared above, so resize() fills it with
    // zeros.
    block.resize(bytes / sizeof(float));  // a hole in the stream is silence
    if (data) std::memcpy(block.data(), data, block.size() * sizeof(float));
    // Dropped only after the copy, since the data belongs to the stream.
    if (bytes > 0) pa_stream_drop(stream_);
    return true;
}

void PulseSoundCapture::interrupt() {
    // Set before the wake: a loop woken first could find the flag unset and go back to sleep.
    interrupted_ = true;
    if (pa_mainloop* loop = loop_) pa_mainloop_wakeup(loop);
}

}  // namespace sound
