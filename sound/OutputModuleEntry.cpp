// The entry point of one output module. The build compiles this file once
// for each module, naming its output's class and header.
#include "sound/OutputModule.h"
#include QUINTAVO_MODULE_HEADER

extern "C" __attribute__((visibility("default"))) const QuintavoSoundOutput* quintavo_sound_output() {
    return &sound::exportedOutput<sound::QUINTAVO_MODULE_OUTPUT>;
}
