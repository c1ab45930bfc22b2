#pragma once
// The boundary between the program and its modules
// (modules/quintavo_<system>_sound.so): what a module gives the program.
// For each kind of object it serves, a module defines the factory below of
// that kind, which makes a new object that the program owns and deletes;
// the program finds it by the name beside it (SoundModule.h).
//
// The program and its modules are built together, by the same compiler
// from the same headers, so a C++ interface crosses the boundary as it is,
// its virtual calls and its destructor alike: nothing repeats its methods.
// Another kind of object is one more factory here.
#define QUINTAVO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

#include "sound/SoundCapture.h"
#include "sound/SoundOutput.h"

// The sound system's output.
QUINTAVO_MODULE_EXPORT sound::SoundOutput* quintavo_sound_output();
// Its default microphone, where it has one (PulseAudio's module).
QUINTAVO_MODULE_EXPORT sound::SoundCapture* quintavo_sound_capture();

namespace sound::factory {

inline constexpr char Output[] = "quintavo_sound_output";
inline constexpr char Capture[] = "quintavo_sound_capture";

}  // namespace sound::factory
