#pragma once
// The sound system a desktop has: a PulseAudio server (PulseAudio's own or
// PipeWire's) when one answers, else ALSA on Linux, and on other systems
// whatever SDL2 finds. Each is an output module of its own, loaded when it
// is first asked for: a desktop with a sound server never loads ALSA or
// SDL. Naming an SDL driver in SDL_AUDIODRIVER picks SDL alone. Each
// restart looks again, so a server that was down is found once it is back.
#include <memory>

#include "sound/SoundOutput.h"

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
    // A device carries which system opened it, in its top bits.
    static constexpr Device SdlBit = Device{1} << 63;
    static constexpr Device AlsaBit = Device{1} << 62;
    SoundOutput& of(Device device) { return (device & SdlBit) ? *sdl_ : (device & AlsaBit) ? *alsa_ : *pulse_; }
    static Device inner(Device device) { return device & ~(SdlBit | AlsaBit); }

    std::unique_ptr<SoundOutput> pulse_;  // null when SDL is asked for
    std::unique_ptr<SoundOutput> alsa_;   // on Linux, unless SDL is asked for
    std::unique_ptr<SoundOutput> sdl_;
    Device using_ = 0;  // the bit of the system in use, set by restart(), read on the same thread
};

}  // namespace sound
