// SDL2's sound output as a module, loaded by SdlModuleOutput the first time
// the desktop has no PulseAudio server.
#include "SdlSoundModule.h"

#include "SdlSoundOutput.h"

namespace {

sound::SdlSoundOutput& of(void* output) { return *static_cast<sound::SdlSoundOutput*>(output); }

constexpr QuintavoSdlSound EntryPoints{
    [] { return static_cast<void*>(new sound::SdlSoundOutput); },
    [](void* o) { delete &of(o); },
    [](void* o) { return of(o).restart(); },
    [](void* o) { return of(o).open(); },
    [](void* o, std::uint64_t d, const std::uint8_t* samples, std::size_t size) {
        return of(o).play(d, {samples, size});
    },
    [](void* o, std::uint64_t d) { of(o).silence(d); },
    [](void* o, std::uint64_t d) { return of(o).queued(d); },
    [](void* o, std::uint64_t d) { return of(o).lost(d); },
    [](void* o, std::uint64_t d) { of(o).close(d); },
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const QuintavoSdlSound* quintavo_sdl_sound() { return &EntryPoints; }
