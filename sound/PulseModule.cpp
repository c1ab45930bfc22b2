// What the PulseAudio module gives the program (ModuleExports.h).
#include "sound/ModuleExports.h"
#include "sound/PulseSoundCapture.h"
#include "sound/PulseSoundOutput.h"

sound::SoundOutput* quintavo_sound_output() { return new sound::PulseSoundOutput; }
sound::SoundCapture* quintavo_sound_capture() { return new sound::PulseSoundCapture; }
