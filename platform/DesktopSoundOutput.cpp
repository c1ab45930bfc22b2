#include "DesktopSoundOutput.h"

#include <cstdlib>

#include "SdlModuleOutput.h"
#ifdef QUINTAVO_PULSE
#include "PulseSoundOutput.h"
#endif

namespace sound {

DesktopSoundOutput::DesktopSoundOutput() : sdl_(std::make_unique<SdlModuleOutput>()) {
#ifdef QUINTAVO_PULSE
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || !*driver) pulse_ = std::make_unique<PulseSoundOutput>();
#endif
}

DesktopSoundOutput::~DesktopSoundOutput() = default;

bool DesktopSoundOutput::restart() {
    usingSdl_ = !pulse_ || !pulse_->restart();
    return !usingSdl_ || sdl_->restart();
}

SoundOutput::Device DesktopSoundOutput::open() {
    if (!usingSdl_) return pulse_->open();
    const Device d = sdl_->open();
    return d == 0 ? 0 : d | SdlBit;
}

bool DesktopSoundOutput::play(Device d, std::span<const std::uint8_t> samples) { return of(d).play(inner(d), samples); }
void DesktopSoundOutput::silence(Device d) { of(d).silence(inner(d)); }
std::size_t DesktopSoundOutput::queued(Device d) { return of(d).queued(inner(d)); }
bool DesktopSoundOutput::lost(Device d) { return of(d).lost(inner(d)); }
void DesktopSoundOutput::close(Device d) { of(d).close(inner(d)); }

}  // namespace sound
