// ALSA's sound output as a module, loaded by ModuleOutput the first time a
// Linux desktop has no PulseAudio server.
#include "AlsaSoundOutput.h"
#include "ExportedOutput.h"

extern "C" __attribute__((visibility("default"))) const QuintavoSoundOutput* quintavo_sound_output() {
    return &sound::exportedOutput<sound::AlsaSoundOutput>;
}
