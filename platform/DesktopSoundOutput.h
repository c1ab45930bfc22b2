#pragma once
// The sound system a desktop has: a PulseAudio server (PulseAudio's own or
// PipeWire's) when one answers, else whatever SDL2 finds (ALSA, and on
// other systems their own), from a module loaded only then. Naming an SDL
// driver in SDL_AUDIODRIVER picks SDL alone. Each restart looks again, so a server that was down is found
// once it is back.
#include <memory>

#include "SoundOutput.h"

namespace sound {

class DesktopSoundOutput : public SoundOutput {
public:
    DesktopSoundOutput();
    ~DesktopSoundOutput() override;

    bool restart() override;
    Device open() override;
    bool play(Device device, std::span<const std::uint8_t> samples) override;
    void silence(Device device) override;
    std::size_t queued(Device device) override;
    bool lost(Device device) override;
    void close(Device device) override;

private:
    // A device carries which system opened it, in its top bit.
    static constexpr Device SdlBit = Device{1} << 63;
    SoundOutput& of(Device device) { return (device & SdlBit) ? *sdl_ : *pulse_; }
    static Device inner(Device device) { return device & ~SdlBit; }

    std::unique_ptr<SoundOutput> pulse_;  // null when not built with libpulse, or SDL is asked for
    std::unique_ptr<SoundOutput> sdl_;    // loads SDL at its first restart
    bool usingSdl_ = false;  // set by restart(), read on the same thread
};

}  // namespace sound
