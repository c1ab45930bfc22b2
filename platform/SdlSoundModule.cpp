// SDL2's sound output as a module, loaded by ModuleOutput where the desktop
// has neither a PulseAudio server nor ALSA.
#include "ExportedOutput.h"
#include "SdlSoundOutput.h"

extern "C" __attribute__((visibility("default"))) const QuintavoSoundOutput* quintavo_sound_output() {
    return &sound::exportedOutput<sound::SdlSoundOutput>;
}
