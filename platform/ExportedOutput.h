#pragma once
// What a sound module exports (OutputModule.h) for a SoundOutput of its own:
// each entry point calls the output's member of the same name.
#include "OutputModule.h"
#include "SoundOutput.h"

namespace sound {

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
