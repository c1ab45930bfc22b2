#pragma once
// The sound system through the PulseAudio protocol, which PulseAudio and
// PipeWire both serve. One stream lives as long as the connection, corked
// (which costs the server nothing) whenever no sound plays: a "device" is a
// lease on it, and closing one corks the stream unless a newer lease has it.
// Each sound is written to the stream whole, so while it plays neither the
// game nor the server has anything to do but mix, and a cut-off is a flush
// that the server carries out at once.
#include <chrono>
#include <cstdint>
#include <mutex>

#include "sound/SoundOutput.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace sound {

class PulseSoundOutput : public SoundOutput {
public:
    PulseSoundOutput() = default;
    ~PulseSoundOutput() override;
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    bool restart() override;
    Device open() override;
    bool play(Device device, std::span<const std::uint8_t> samples) override;
    void silence(Device device) override;
    std::size_t queued(Device device) override;
    bool lost(Device device) override;
    void close(Device device) override;

private:
    using Clock = std::chrono::steady_clock;
    void stop();
    bool connectStream();  // with mutex_ and the main loop's lock held
    bool current(Device device) const { return stream_ && device == lease_; }  // with mutex_ held

    // Held by every call: close() comes from another thread than the rest.
    std::mutex mutex_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Device lease_ = 0;        // the device that has the stream, 0 when it is corked
    Device lastLease_ = 0;
    bool rewinds_ = false;      // the server is PulseAudio's own, not PipeWire's
    bool quick_ = false;        // the stream asks for the short latency of a playing sound
    Clock::time_point endsAt_;  // when what was written will have played
};

}  // namespace sound
