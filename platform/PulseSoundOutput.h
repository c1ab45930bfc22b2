#pragma once
// The sound system through the PulseAudio protocol, which PulseAudio and
// PipeWire both serve: each sound is written to its stream whole, so while
// it plays neither the game nor the server has anything to do but mix, and
// a cut-off is a flush that the server carries out at once.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

#include "SoundOutput.h"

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
    struct Stream {
        pa_stream* stream;
        Clock::time_point endsAt;  // when what was written will have played
    };
    void stop();
    Stream* find(Device device);  // with mutex_ held

    // Held by every call: close() comes from another thread than the rest.
    std::mutex mutex_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::map<std::uint32_t, Stream> streams_;
    std::uint32_t generation_ = 0;
    std::uint32_t lastId_ = 0;
};

}  // namespace sound
