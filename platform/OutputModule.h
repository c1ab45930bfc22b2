#pragma once
// The entry points of a sound output in a module of its own
// (modules/quintavo_sdl_sound.so, modules/quintavo_alsa_sound.so): SDL or
// ALSA, and the libraries they bring, are loaded only on a desktop that has
// no PulseAudio server. Plain C calls on an opaque output, so that no C++
// type crosses the boundary.
#include <cstddef>
#include <cstdint>

extern "C" {

struct QuintavoSoundOutput {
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

// The one symbol each module exports.
using QuintavoSoundOutputEntry = const QuintavoSoundOutput* (*)();
constexpr const char* QuintavoSoundOutputEntryName = "quintavo_sound_output";

}  // extern "C"
