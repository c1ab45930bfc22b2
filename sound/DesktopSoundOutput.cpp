#include "sound/DesktopSoundOutput.h"

#include <cstdlib>

#include "sound/LoadedOutput.h"

namespace sound {

DesktopSoundOutput::DesktopSoundOutput() : sdl_(std::make_unique<LoadedOutput>("quintavo_sdl_sound.so")) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && *driver) return;  // SDL alone
    pulse_ = std::make_unique<LoadedOutput>("quintavo_pulse_sound.so");
#ifdef __linux__
    alsa_ = std::make_unique<LoadedOutput>("quintavo_alsa_sound.so");
#endif
}

DesktopSoundOutput::~DesktopSoundOutput() = default;

bool DesktopSoundOutput::restart() {
    if (pulse_ && pulse_->restart()) {
        using_ = 0;
        return true;
    }
    using_ = alsa_ ? AlsaBit : SdlBit;
    return of(using_).restart();
}

SoundOutput::Device DesktopSoundOutput::open() {
    const Device d = of(using_).open();
    return d == 0 ? 0 : d | using_;
}

bool DesktopSoundOutput::play(Device d, std::span<const std::uint8_t> samples) { return of(d).play(inner(d), samples); }
void DesktopSoundOutput::silence(Device d) { of(d).silence(inner(d)); }
std::size_t DesktopSoundOutput::queued(Device d) { return of(d).queued(inner(d)); }
bool DesktopSoundOutput::lost(Device d) { return of(d).lost(inner(d)); }
void DesktopSoundOutput::close(Device d) { of(d).close(inner(d)); }

}  // namespace sound
