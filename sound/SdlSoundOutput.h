#pragma once
// The sound system through SDL2: PulseAudio, PipeWire, ALSA or whatever
// the machine has (and, for the tests, SDL's disk driver).
#include <cstdint>
#include <mutex>

#include "sound/SoundOutput.h"

namespace sound {

class SdlSoundOutput : public SoundOutput {
public:
    SdlSoundOutput() = default;
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool restart() override;
    Device open() override;
    bool play(Device device, std::span<const std::uint8_t> samples) override;
    void silence(Device device) override;
    std::size_t queued(Device device) override;
    bool lost(Device device) override;
    void close(Device device) override;

private:
    // A restart closes every device and SDL may hand out their ids again;
    // a device carries the generation it was opened in, so that a late close
    // of an old one never closes a new one.
    static std::uint32_t idOf(Device device) { return static_cast<std::uint32_t>(device); }
    static std::uint32_t generationOf(Device device) { return static_cast<std::uint32_t>(device >> 32); }

    std::mutex mutex_;  // between close() and restart(), made from different threads
    bool ready_ = false;
    std::uint32_t generation_ = 1;
};

}  // namespace sound
