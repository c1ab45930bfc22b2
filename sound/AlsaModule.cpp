// What the ALSA module gives the program (ModuleExports.h).
#include "sound/AlsaSoundOutput.h"
#include "sound/ModuleExports.h"

sound::SoundOutput* quintavo_sound_output() { return new sound::AlsaSoundOutput; }
