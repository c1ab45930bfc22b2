// ALSA's sound output as a module, loaded by ModuleOutput the first time a
// Linux desktop has no PulseAudio server.
#include "OutputModule.h"

#include "AlsaSoundOutput.h"

namespace {

sound::AlsaSoundOutput& of(void* output) { return *static_cast<sound::AlsaSoundOutput*>(output); }

constexpr QuintavoSoundOutput EntryPoints{
    [] { return static_cast<void*>(new sound::AlsaSoundOutput); },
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

extern "C" __attribute__((visibility("default"))) const QuintavoSoundOutput* quintavo_sound_output() { return &EntryPoints; }
