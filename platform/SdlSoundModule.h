#pragma once
// The entry points of modules/quintavo_sdl_sound.so, SDL2's sound output
// (SdlSoundOutput) in a module of its own: SDL and the twenty libraries it
// brings are loaded only on a desktop that has no PulseAudio server. Plain C
// calls on an opaque output, so that no C++ type crosses the boundary.
#include <cstddef>
#include <cstdint>

extern "C" {

struct QuintavoSdlSound {
    void* (*create)();
    void (*destroy)(void* output);
    bool (*restart)(void* output);
    std::uint64_t (*open)(void* output);
    bool (*play)(void* output, std::uint64_t device, const std::uint8_t* samples, std::size_t size);
    void (*silence)(void* output, std::uint64_t device);
    std::size_t (*queued)(void* output, std::uint64_t device);
    bool (*lost)(void* output, std::uint64_t device);
    void (*close)(void* output, std::uint64_t device);
};

// The one symbol the module exports.
using QuintavoSdlSoundEntry = const QuintavoSdlSound* (*)();
constexpr const char* QuintavoSdlSoundEntryName = "quintavo_sdl_sound";

}  // extern "C"
