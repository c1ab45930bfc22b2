#pragma once
// The boundary between the program and a sound output in a module of its
// own (modules/quintavo_<system>_sound.so): the sound system's libraries
// are loaded only when the output is first asked for, and only on a
// desktop that has that system. Plain C calls on an opaque output, so that
// no C++ type crosses the boundary; each one calls the output's member of
// the same name.
#include <cstddef>
#include <cstdint>

#include "sound/SoundOutput.h"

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

namespace sound {

// What a module exports for an output of its own.
template <class Output>
inline constexpr QuintavoSoundOutput exportedOutput{
    [] { return static_cast<void*>(new Output); },
    [](void* o) { delete static_cast<Output*>(o); },
    [](void* o) { return static_cast<Output*>(o)->restart(); },
    [](void* o) { return static_cast<Output*>(o)->open(); },
    [](void* o, std::uint64_t d, const std::uint8_t* samples, std::size_t size) {
        return static_cast<Output*>(o)->play(d, {samples, size});
    },
    [](void* o, std::uint64_t d) { static_cast<Output*>(o)->silence(d); },
    [](void* o, std::uint64_t d) { return static_cast<Output*>(o)->queued(d); },
    [](void* o, std::uint64_t d) { return static_cast<Output*>(o)->lost(d); },
    [](void* o, std::uint64_t d) { static_cast<Output*>(o)->close(d); },
};

}  // namespace sound
