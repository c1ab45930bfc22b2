/*
 * Picks a sound system and passes each call on to it. restart() tries PulseAudio, then settles on
 * ALSA or, without that, SDL. open() marks the device number with the choice, so that later calls
 * find the output that opened it.
 */
#include "DesktopSoundOutput.h"

#include <cstdlib>

#include "ModuleOutput.h"
#include "ModulesFolder.h"
#ifdef QUINTAVO_PULSE
#include "PulseSoundOutput.h"
#endif

namespace sound {

DesktopSoundOutput::DesktopSoundOutput()
    : sdl_(std::make_unique<ModuleOutput>(moduleBesideProgram("quintavo_sdl_sound.so"))) {
    [[maybe_unused]] const char* driver = std::getenv("SDL_AUDIODRIVER");
    // An empty SDL_AUDIODRIVER counts as unset.
    [[maybe_unused]] const bool sdlAsked = driver && *driver;
#ifdef QUINTAVO_PULSE
    if (!sdlAsked) pulse_ = std::make_unique<PulseSoundOutput>();
#endif
#ifdef __linux__
    if (!sdlAsked) alsa_ = std::make_unique<ModuleOutput>(moduleBesideProgram("quintavo_alsa_sound.so"));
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
    // Zero means no device and must stay zero: with a mark added, a failed open would look like a
    // success.
    return d == 0 ? 0 : d | using_;
}

bool DesktopSoundOutput::play(Device d, std::span<const std::uint8_t> samples) { return of(d).play(inner(d), samples); }
void DesktopSoundOutput::silence(Device d) { of(d).silence(inner(d)); }
std::size_t DesktopSoundOutput::queued(Device d) { return of(d).queued(inner(d)); }
bool DesktopSoundOutput::lost(Device d) { return of(d).lost(inner(d)); }
void DesktopSoundOutput::close(Device d) { of(d).close(inner(d)); }

}  // namespace sound
